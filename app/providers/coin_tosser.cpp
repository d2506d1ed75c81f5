/*
 * Runs a six-toss sequence as a small state machine in which the press that ends a spin draws
 * three faces and reports them with their line index. State and counter change together in
 * setState, before the one signal they share.
 */
#include "providers/coin_tosser.h"

#include <QDebug>
#include <QRandomGenerator>

QString CoinTosser::label() const
{
    if (m_state == Cycling)
        return QStringLiteral("停止");
    if (m_counter == -1)
        return QStringLiteral("重新摇卦");
    return QStringLiteral("点击开始第%1次摇卦").arg(m_counter + 1);
}

void CoinTosser::setSeed(qint64 seed)
{
    m_seed = seed < 0 ? std::nullopt : std::optional<qint64>(seed);
    if (m_seed)
        m_seeded.seed(std::mt19937::result_type(*m_seed));
}

QVariantList CoinTosser::drawFaces()
{
    QVariantList faces;
    if (m_seed) {
        for (int i = 0; i < 3; ++i)
            faces << int(m_seeded() % 2);
    } else {
        QRandomGenerator random = QRandomGenerator::securelySeeded();
        for (int i = 0; i < 3; ++i)
            faces << int(random.bounded(2));
    }
    return faces;
}

void CoinTosser::setState(State state, int counter)
{
    m_state = state;
    m_counter = counter;
    emit stateChanged();
}

void CoinTosser::press()
{
    switch (m_state) {
    case Done:
        setState(Cycling, m_counter);
        return;
    case Cycling: {
        // Lines fill from the bottom: the first toss (counter 0) goes to index 5, the sixth
        // (counter 5) to index 0.
        const int index = 5 - m_counter;
        m_faces = drawFaces();
        qDebug().noquote() << "updateCoinStates:" << m_faces;
        emit facesChanged();
        emit tossed(m_faces, index);
        if (m_counter >= 5)
            setState(Initial, -1);
        else
            setState(Done, m_counter + 1);
        return;
    }
    case Initial:
        setState(Done, 0);
        emit resetRequested();
        return;
    }
}

void CoinTosser::randomAll()
{
    setState(Done, 0);
    // The reset goes out before the tosses; after them it would wipe the lines just filled.
    emit resetRequested();
    for (int index = 0; index < 6; ++index)
        emit tossed(drawFaces(), index);
}
