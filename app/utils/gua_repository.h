#pragma once

#include "gua.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// The 64 hexagram records of the resource ":/assets/gua.json", loaded once per process.
class GuaRepository
{
public:
    // The process-wide repository, loading it on the first call. Nothing when the resource
    // cannot be read or parsed (`error` says why); the next call then tries again.
    // Thread-safe.
    static const GuaRepository *getInstance(QString *error = nullptr);

    // A repository of the given JSON text (one array of hexagram records); the resource
    // loader uses it, and tests feed it damaged texts.
    static std::unique_ptr<GuaRepository> fromJsonText(const QByteArray &json, QString *error = nullptr);

    // The first record with exactly this code / this name once every "宫" is removed;
    // nullptr when none matches.
    const Gua *getGuaByCode(QStringView code) const;
    const Gua *getGuaByName(const QString &name) const;

    const std::vector<Gua> &all() const { return m_guas; }

private:
    std::vector<Gua> m_guas;
    // First record of each six-line code read as a binary number (top line = highest
    // bit), so the chart's lookups cost no string search.
    std::array<int, 64> m_indexOfCode{};
};

// Where the resource lives; the tests use it to read the file itself.
inline constexpr char kGuaResource[] = ":/assets/gua.json";
