// libFuzzer entry: any bytes are either read as a workbook (every sheet, every row) or
// refused with xlsx::Error. A crash, a leak or a hang is a fault of the reader.
#include "xlsx/xlsx_workbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    xlsx::Limits limits;
    limits.maxPartBytes = 16 << 20;
    limits.maxTotalBytes = 32 << 20;
    limits.maxCellsPerSheet = 100'000;
    try {
        const auto book = xlsx::Workbook::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), limits);
        for (const QString &name : book.sheetNames())
            book.readSheet(name, [](const xlsx::Row &row) { (void)row.at(1).text.size(); });
    } catch (const xlsx::Error &) {
    }
    return 0;
}
