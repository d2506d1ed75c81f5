#pragma once

#include "xlsx_error.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>

namespace xlsx {

// One cell's value as the workbook means it: numbers under a date or time format are
// dates or times, told apart by that format.
struct Cell {
    enum class Kind : quint8 { Empty, Text, Number, Boolean, Date, Time, Error };
    Kind kind = Kind::Empty;
    QString text;      // Text; the error code (#N/A, ...) for Error
    double number = 0; // Number; 0 or 1 for Boolean
    QDate date;        // Date
    QTime time;        // Date (its time of day) and Time
};

// One row of a sheet: `number` counts from 1, `cells[0]` is column A.
struct Row {
    int number = 0;
    QList<Cell> cells;
    // The cell in that column (0 = A); empty beyond the last cell written.
    const Cell &at(qsizetype column) const;
};

// An XLSX workbook read from memory. Sheets are read one row at a time, so a sheet's
// size costs time, not memory. Every failure throws xlsx::Error.
class Workbook {
public:
    static Workbook fromBytes(QByteArray bytes, const Limits &limits = {});
    static Workbook open(const QString &path, const Limits &limits = {});

    QStringList sheetNames() const;
    bool hasSheet(const QString &name) const;
    bool uses1904Dates() const;

    // Calls `onRow` for every row that holds at least one cell, in the file's order.
    void readSheet(const QString &name, const std::function<void(const Row &)> &onRow) const;

    struct Impl;

private:
    explicit Workbook(std::shared_ptr<Impl> impl) : d(std::move(impl)) {}
    std::shared_ptr<Impl> d;
};

} // namespace xlsx
