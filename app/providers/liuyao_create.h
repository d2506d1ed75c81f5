#pragma once

#include "model/liuyao.h"
#include "providers/record_draft.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration>

#include <optional>

// The LiuYao draft: the divination being cast or looked at, application-wide. It holds what
// the casting form hands to the chart (the six lines, which of them were cast, the moment
// as a `wallClock` or as a typed month and day pair) and, once saved, the chart's own
// fields. `draft` is the record to store, made from all of it.
class LiuyaoCreate : public RecordDraft {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by AppContainer")

    Q_PROPERTY(Liuyao draft READ draft NOTIFY draftChanged)
    // Six line names, top line first; "shaoyin" where nothing was cast.
    Q_PROPERTY(QStringList lines READ lines NOTIFY draftChanged)
    // Six booleans: which lines were cast (a stored record's all were); the chart reads the
    // others as 少阴 and says which.
    Q_PROPERTY(QVariantList cast READ cast NOTIFY draftChanged)
    // True when the moment is a month and day pair typed by hand rather than a date.
    Q_PROPERTY(bool ganzhiMode READ ganzhiMode NOTIFY draftChanged)
    Q_PROPERTY(QVariant date READ date NOTIFY draftChanged)
    Q_PROPERTY(QString monthText READ monthText NOTIFY draftChanged)
    Q_PROPERTY(QString dayText READ dayText NOTIFY draftChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY draftChanged)

public:
    explicit LiuyaoCreate(QObject *parent = nullptr);

    // The record to store: a stored one keeps its id, creation and backend fields; a new
    // one is created at the moment it is read.
    Liuyao draft() const;

    QStringList lines() const { return m_state.lines; }
    QVariantList cast() const;
    bool ganzhiMode() const { return m_state.ganzhiMode; }
    QVariant date() const { return recordvalue::toVariant(m_state.date); }
    QString monthText() const { return m_state.monthText; }
    QString dayText() const { return m_state.dayText; }
    QVariant question() const { return recordvalue::toVariant(m_state.question); }
    QVariant summary() const override { return recordvalue::toVariant(m_state.summary); }
    QStringList tags() const override { return m_state.tags.value_or(QStringList()); }

    // What the casting form hands over on "开始起卦": the lines, which were cast (all when
    // not given) and the moment: `date` (a `wallClock`) or, in ganzhi mode, the typed month
    // and day. A date that is not a valid moment is refused like every draft's.
    Q_INVOKABLE bool setCast(const QStringList &lines, bool ganzhiMode, const QVariant &date,
                             const QString &month, const QString &day, const QVariant &cast = QVariant());
    // The form opens on a typed month and day pair.
    Q_INVOKABLE void setGanzhiDate(const QString &month, const QString &day);
    Q_INVOKABLE void setQuestion(const QString &question);
    // The names of the main and changed hexagram, as the chart found them (bianGua null or
    // undefined when no line moves).
    Q_INVOKABLE void setGua(const QString &zhuaGua, const QVariant &bianGua);
    void setSummary(const QString &summary) override;
    void setTags(const QStringList &tags) override;
    // Replaces the draft by a stored record (opening it from the list).
    Q_INVOKABLE void setRecord(const Liuyao &record);
    void reset() override;

protected:
    AnyRecord chartRecord(const WallClock &now) const override;
    void amendSheet(chartsheet::Sheet &sheet) const override;

private:
    struct State {
        QStringList lines = QStringList(6, QStringLiteral("shaoyin"));
        QList<bool> cast = QList<bool>(6, false);
        bool ganzhiMode = false;
        std::optional<WallClock> date;
        QString monthText;
        QString dayText;
        std::optional<QString> question;
        std::optional<QString> zhuaGua;
        QVariant bianGua;
        std::optional<QString> summary;
        std::optional<QStringList> tags;
        // The stored record the draft was opened from.
        std::optional<Liuyao> stored;
    };
    State m_state;
};
