#pragma once

#include "yao_type.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// One of the 64 hexagrams as the eight-palace arrangement files it. Read once from
// assets/gua.json and shared by reference; never changed after reading.
struct Gua {
    QString name;       // stored in records (zhuaGua, bianGua); unique
    QString code;       // six "1"/"0", top line first
    QString palace;     // "乾宫"; without 宫 it is the name of the palace's head hexagram
    QString fullName;   // "天风姤"
    QString trigrams;   // upper then lower trigram, "乾巽"
    QString annotation; // short note, "" when none
    QString element;    // five phase of the palace
    int shi = 0;        // world line number, 1 = bottom
    int ying = 0;       // response line number

    // Keys "n" "c" "p" "f" "o" "a" "e" "s" "y"; "a" may be absent or null. Nothing when a
    // required key is missing or of another type; `error` then names the key.
    static std::optional<Gua> fromJson(const QJsonObject &object, QString *error = nullptr);

    // palace + ":" + fullName, then "(" + annotation + ")" when there is a note.
    QString title() const;
};

// Code of a line list: "1" for a yang line, "0" for a yin one, in index order.
QString guaCode(const QList<YaoType> &lines);

// The lines of the changed hexagram, or nothing when no line moves. The input is not changed.
std::optional<QList<YaoType>> calculateBianGua(const QList<YaoType> &lines);

// The lines that a main hexagram and its changed hexagram (or none) stand for. Both codes
// must have six characters.
QList<YaoType> getYaoList(const Gua &main, const Gua *changed);
