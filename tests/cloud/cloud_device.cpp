// One run of a device for tst_cloud_devices, in a process of its own so that each device
// has its own machine zone (TZ): signs in, then runs the steps given, in order, on the
// store in <folder>:
//   add-qimen <question> <YYYY-MM-DD HH:MM:SS>   a new local QiMen record with that moment
//   add-bazi <name> <YYYY-MM-DD HH:MM:SS>        a new local BaZi record with that birth moment
//   note-bazi <name> <text>                       saves the BaZi record of that name with these
//                                                 notes and writes it through
//   sync                                          a full sync; exit 2 when it failed
//   dump                                          prints "qimen|question|moment" and "bazi|name|moment"
// Usage: cloud_device <url> <folder> <identity> <password> step...
#include "sync_rig.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

using namespace cloudtest;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tessory.*=true"));
    LogCapture log;
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 64;
    Device device(QUrl(args[1]), QStringLiteral("tessory-device"));
    if (!await(device.auth->login(args[3], args[4])).success)
        return 3;
    SyncRig rig(device.client.get(), args[2]);
    for (int i = 5; i < args.size(); ++i) {
        const QString step = args[i];
        if (step == QLatin1String("add-qimen") && i + 2 < args.size()) {
            rig.put(qimenSample(args[i + 1]).copyWith(QimenPatch{.date = *WallClock::fromText(args[i + 2])}));
            i += 2;
        } else if (step == QLatin1String("add-bazi") && i + 2 < args.size()) {
            BaziFields f;
            f.name = args[i + 1];
            f.date = WallClock::fromText(args[i + 2]);
            f.createdAt = QDateTime::currentDateTimeUtc();
            rig.put(Bazi(f));
            i += 2;
        } else if (step == QLatin1String("note-bazi") && i + 2 < args.size()) {
            for (const Bazi &b : rig.all<Bazi>()) {
                if (b.name() != args[i + 1])
                    continue;
                BaziFields f = b.fields();
                f.summary = args[i + 2];
                rig.put(Bazi(f));
                await(rig.writes->push(*rig.find<Bazi>(f.id)));
            }
            i += 2;
        } else if (step == QLatin1String("sync")) {
            rig.run();
            if (!rig.ranWell())
                return 2;
        } else if (step == QLatin1String("dump")) {
            for (const Qimen &q : rig.all<Qimen>())
                std::printf("qimen|%s|%s\n", qPrintable(q.question().value_or(QString())),
                            qPrintable(q.date() ? q.date()->toString() : QStringLiteral("-")));
            for (const Bazi &b : rig.all<Bazi>())
                std::printf("bazi|%s|%s\n", qPrintable(b.name().value_or(QString())),
                            qPrintable(b.date() ? b.date()->toString() : QStringLiteral("-")));
        } else {
            return 64;
        }
    }
    return 0;
}
