// The workbook's zip reader on small archives, each made for one feature or one fault:
// every archive yields the right bytes or its Chinese message, never a crash.
#include "zip_builder.h"

#include "xlsx/xlsx_zip.h"

#include <QFile>
#include <QTest>

namespace {

// The directory macro must expand to a string literal, since the compiler joins it with "/xlsx/"
// inside QStringLiteral. A file that cannot be opened ends the whole run through qFatal, so no row
// gets an empty archive by mistake.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TESSORY_TESTDATA_DIR "/xlsx/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Packs a single entry. The positional values in the rows follow ziptest::Entry: name, content,
// method, flags, zip64, crcDelta, sizeDelta, dataCut, offsetDelta.
QByteArray one(const ziptest::Entry &entry)
{
    return ziptest::build({{entry}});
}

// Text that deflates well but not to nothing, so the stream spans many deflate blocks.
QByteArray sheetText(int rows)
{
    // The multiplier scatters the cell values so that neighbouring rows differ: row 1 holds 7919,
    // row 2 holds 15838 % 10007 = 5831. The product is an int, which overflows above 271181 rows.
    QByteArray text = "<sheetData>";
    for (int r = 1; r <= rows; ++r)
        text += "<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r * 7919 % 10007) + "</v></c></row>";
    return text + "</sheetData>";
}

} // namespace

class TestZipReader : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before `archives` and runs that test once for each row. An empty `error`
    // marks a row that must unpack to `content`; otherwise `content` is not looked at.
    void archives_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QByteArray>("content"); // what the part unpacks to, when it can
        QTest::addColumn<QString>("error");      // else a piece of the message
        const QByteArray xml = "<worksheet>甲子</worksheet>";
        const QByteArray sheet = sheetText(2000);
        // Must match, byte for byte, what the Info-ZIP fixtures hold.
        const QByteArray infoZipText = "甲子乙丑丙寅丁卯 deflated part, deflated part, deflated part\n";

        QTest::newRow("stored") << one({"xl/a.xml", xml, 0}) << "xl/a.xml" << xml << "";
        QTest::newRow("deflated") << one({"xl/a.xml", sheet}) << "xl/a.xml" << sheet << "";
        QTest::newRow("empty stored part") << one({"xl/a.xml", "", 0}) << "xl/a.xml" << QByteArray() << "";
        // With flag 0x8 the builder writes zeros for CRC and sizes in the local header and puts
        // the real values after the data; the directory still has them.
        QTest::newRow("data descriptor") << one({"xl/a.xml", sheet, 8, 0x8}) << "xl/a.xml" << sheet << "";
        {
            // The row reads the second entry because its offset is not zero: a reader that ignored
            // the offset in the extra field could not find it by luck.
            ziptest::Archive archive{{{"xl/a.xml", xml, 0, 0, true}, {"xl/b.xml", sheet, 8, 0x8, true}}, true};
            QTest::newRow("ZIP64 extra fields and end record") << ziptest::build(archive) << "xl/b.xml" << sheet << "";
            // The plain end record still holds all-ones, so without the locator nothing points to
            // the record with the directory's real place.
            archive.zip64Locator = false;
            QTest::newRow("ZIP64 end record without locator") << ziptest::build(archive) << "xl/a.xml" << QByteArray()
                                                              << "无法按ZIP格式打开：ZIP64";
        }
        {
            ziptest::Archive archive{{{"xl/a.xml", xml}}};
            // The comment pushes the end record away from the end of the file, so it has to be
            // searched for.
            archive.comment = "由测试写入的注释。" + QByteArray(600, 'x');
            QTest::newRow("comment after the end record") << ziptest::build(archive) << "xl/a.xml" << xml << "";
        }
        QTest::newRow("Info-ZIP ZIP64, deflated") << fixture("zip64.zip") << "deflated.txt" << infoZipText << "";
        QTest::newRow("Info-ZIP ZIP64, stored") << fixture("zip64.zip") << "stored.txt" << QByteArray("stored part\n") << "";
        QTest::newRow("Info-ZIP to a pipe") << fixture("streamed.zip") << "-" << infoZipText << "";

        const QByteArray good = ziptest::build({{{"xl/a.xml", sheet}, {"xl/b.xml", xml}}});
        // Cuts into the 22 bytes of the end record: its signature survives, its last fields do
        // not.
        QTest::newRow("truncated end record") << good.left(good.size() - 5) << "xl/a.xml" << QByteArray()
                                              << "不是有效的xlsx文件（无法按ZIP格式打开：";
        QTest::newRow("truncated in the data") << good.left(200) << "xl/a.xml" << QByteArray() << "无法按ZIP格式打开";
        {
            QByteArray outside = good;
            // Without a comment the archive ends in the directory's size (4 bytes), its offset (4)
            // and the comment length (2), so the offset starts 6 bytes from the end and the size
            // 10.
            ziptest::patch32(outside, outside.size() - 6, 0x7ffffff0);
            QTest::newRow("directory outside the file") << outside << "xl/a.xml" << QByteArray() << "无法按ZIP格式打开";
            QByteArray longer = good;
            // Not 0xffffffff, which would mean "see the ZIP64 record" instead of a length.
            ziptest::patch32(longer, longer.size() - 10, 0xfffffff0);
            QTest::newRow("directory longer than the file") << longer << "xl/a.xml" << QByteArray() << "无法按ZIP格式打开";
        }
        QTest::newRow("local header outside the file") << one({"xl/a.xml", xml, 8, 0, false, 0, 0, 0, 0x7fff0000})
                                                       << "xl/a.xml" << QByteArray() << "无法读取 xl/a.xml：";
        QTest::newRow("wrong CRC, deflated") << one({"xl/a.xml", sheet, 8, 0, false, 1}) << "xl/a.xml" << QByteArray()
                                             << "xl/a.xml 已损坏：CRC";
        QTest::newRow("wrong CRC, stored") << one({"xl/a.xml", xml, 0, 0, false, 1}) << "xl/a.xml" << QByteArray()
                                           << "xl/a.xml 已损坏：CRC";
        // The CRC-32 of no bytes is 0 and the entry records 1, so the check must also run for a
        // part without data.
        QTest::newRow("wrong CRC, empty") << one({"xl/a.xml", "", 0, 0, false, 1}) << "xl/a.xml" << QByteArray()
                                          << "xl/a.xml 已损坏：CRC";
        // Only the recorded size is off by one, here and in the next row; the CRC and the deflate
        // stream are right.
        QTest::newRow("unpacks to more than recorded") << one({"xl/a.xml", sheet, 8, 0, false, 0, -1}) << "xl/a.xml"
                                                        << QByteArray() << "xl/a.xml 已损坏";
        QTest::newRow("unpacks to less than recorded") << one({"xl/a.xml", sheet, 8, 0, false, 0, 1}) << "xl/a.xml"
                                                        << QByteArray() << "xl/a.xml 已损坏";
        // The builder records the compressed size after the cut, so the headers agree with the
        // data and only the deflate stream shows the loss.
        QTest::newRow("deflate data cut short") << one({"xl/a.xml", sheet, 8, 0, false, 0, 0, 3}) << "xl/a.xml"
                                                << QByteArray() << "xl/a.xml 已损坏：压缩数据不完整";
        // The builder leaves the bytes plain, so the flag alone must lead to the refusal.
        QTest::newRow("encrypted entry") << one({"xl/a.xml", xml, 8, 0x1}) << "xl/a.xml" << QByteArray()
                                         << "无法读取 xl/a.xml：内容已加密";
        QTest::newRow("Info-ZIP password") << fixture("encrypted.zip") << "stored.txt" << QByteArray()
                                           << "无法读取 stored.txt：内容已加密";
        QTest::newRow("unknown method") << one({"xl/a.xml", xml, 12}) << "xl/a.xml" << QByteArray()
                                        << "无法读取 xl/a.xml：不支持的压缩方式（12）";
        QTest::newRow("name differs in case") << one({"xl/a.xml", xml}) << "xl/A.xml" << QByteArray()
                                              << "工作簿缺少 xl/A.xml";
        QTest::newRow("same name twice") << ziptest::build({{{"xl/a.xml", xml}, {"xl/a.xml", sheet}}}) << "xl/a.xml"
                                         << QByteArray() << "无法按ZIP格式打开：目录中有重名的条目 xl/a.xml";
    }

    void archives()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, part);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        QByteArray read;
        QString message;
        // Opening and reading share one try block, since a row's fault may surface in either.
        try {
            xlsx::ZipArchive zip(archive, xlsx::Limits{});
            read = zip.readPart(part);
        } catch (const xlsx::Error &e) {
            message = e.message();
        }
        if (error.isEmpty()) {
            // Compared before the bytes, so an unexpected error shows its message rather than a
            // content mismatch.
            QCOMPARE(message, QString());
            QCOMPARE(read, content);
        } else {
            QVERIFY2(message.contains(error), qPrintable(message));
        }
    }

    void tooManyEntries()
    {
        // Three entries pass a limit of three and fail a limit of two, which pins the boundary.
        const QByteArray archive = ziptest::build({{{"a", "1"}, {"b", "2"}, {"c", "3"}}});
        xlsx::Limits limits;
        limits.maxEntries = 3;
        QCOMPARE(xlsx::ZipArchive(archive, limits).readPart("c"), QByteArray("3"));
        limits.maxEntries = 2;
        try {
            xlsx::ZipArchive zip(archive, limits);
            QFAIL("three entries passed a limit of two");
        } catch (const xlsx::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("文件包含的条目过多，不是普通的Excel文件"));
        }
    }

    // Read in small uneven pieces, a part arrives whole; a part exactly at its budget
    // passes, one byte less stops it, and the workbook's budget counts every part read.
    void streamingAndBudgets()
    {
        const QByteArray sheet = sheetText(60000);
        // One part deflated and one stored, so both ways of reading meet the budgets.
        const QByteArray archive = ziptest::build({{{"s.xml", sheet}, {"t.xml", sheet, 0}}});
        const auto readAll = [](xlsx::ZipPartDevice &device, QByteArray &into) {
            char piece[777];
            qint64 n;
            while ((n = device.read(piece, sizeof piece)) > 0)
                into.append(piece, n);
            // The last result of read: 0 at the end of the part, -1 when the device stopped with
            // an error.
            return n;
        };

        xlsx::Limits limits;
        limits.maxPartBytes = sheet.size();
        limits.maxTotalBytes = 2 * sheet.size();
        xlsx::ZipArchive zip(archive, limits);
        for (const char *name : {"s.xml", "t.xml"}) {
            QByteArray got;
            auto device = zip.openPart(name);
            QCOMPARE(readAll(*device, got), 0);
            QVERIFY(got == sheet);
        }
        // This part fits its own budget, but the first two have used up the total of two sheets.
        auto third = zip.openPart("s.xml");
        QByteArray partial;
        QCOMPARE(readAll(*third, partial), -1);
        QVERIFY(third->budgetExceeded());

        // The total stays at two sheets, so the limit for a single part is what stops these reads.
        limits.maxPartBytes = sheet.size() - 1;
        xlsx::ZipArchive tight(archive, limits);
        for (const char *name : {"s.xml", "t.xml"}) {
            QByteArray got;
            auto device = tight.openPart(name);
            QCOMPARE(readAll(*device, got), -1);
            QVERIFY(device->budgetExceeded());
            QCOMPARE(device->failure(), xlsx::partTooLarge(name, limits.maxPartBytes));
            // Bytes may arrive before the stop, but no more than the limit.
            QVERIFY(got.size() <= limits.maxPartBytes);
        }
    }
};

// Runs without a GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestZipReader)
#include "tst_zip_reader.moc"
