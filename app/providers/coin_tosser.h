#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration>

#include <optional>
#include <random>

// The state of the three-coin tosser. The view spins and settles the coins; this object
// decides what a press does, draws the faces and reports each toss. Faces are 0 (up, the
// 阴 face) and 1 (down, the 阳 face).
//
// Draws come from a new system-seeded generator each time, as a real toss would; a test
// sets `seed` to make them repeatable.
class CoinTosser : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(int counter READ counter NOTIFY stateChanged)
    Q_PROPERTY(QString label READ label NOTIFY stateChanged)
    Q_PROPERTY(QVariantList faces READ faces NOTIFY facesChanged)
    Q_PROPERTY(qint64 seed READ seed WRITE setSeed)

public:
    enum State { Initial, Cycling, Done };
    Q_ENUM(State)

    explicit CoinTosser(QObject *parent = nullptr) : QObject(parent) {}

    State state() const { return m_state; }
    // Tosses made, 0–5; -1 after the sixth.
    int counter() const { return m_counter; }
    QString label() const;
    QVariantList faces() const { return m_faces; }
    qint64 seed() const { return m_seed.value_or(-1); }
    void setSeed(qint64 seed);

    // The toss button: done → cycling; cycling → a toss for line index 5 − counter;
    // initial (after six tosses) → back to the first toss, lines reset.
    Q_INVOKABLE void press();
    // "一键随机": reset, then a toss for each line index 0 to 5; the shown faces stay.
    Q_INVOKABLE void randomAll();

signals:
    void stateChanged();
    void facesChanged();
    // Three faces for the line at `index` (0 = top line).
    void tossed(const QVariantList &faces, int index);
    // All six lines back to 少阴.
    void resetRequested();

private:
    QVariantList drawFaces();
    void setState(State state, int counter);

    State m_state = Done;
    int m_counter = 0;
    QVariantList m_faces{0, 0, 0};
    std::optional<qint64> m_seed;
    std::mt19937 m_seeded;
};
