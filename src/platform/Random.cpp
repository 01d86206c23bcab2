/*
 * Keeps one process-wide Mersenne Twister engine and a draw counter in a function-local static,
 * seeded with 0 until SeedRandom or SeedRandomFromClock reseeds it and zeroes the counter.
 * RandomInt and RandomReal each count one draw, even when RandomInt returns 0 for n <= 0.
 */
#include "platform/Random.h"

#include <QDateTime>
#include <QTime>

#include <random>

namespace kelvo {

namespace {

struct Generator
{
    std::mt19937 engine { 0 };
    quint64 draws = 0;
};

Generator &generator()
{
    static Generator instance;
    return instance;
}

} // namespace

void SeedRandomFromClock()
{
    const QTime now = QDateTime::currentDateTimeUtc().time();
    SeedRandom(quint32(now.msecsSinceStartOfDay()));
}

void SeedRandom(quint32 seed)
{
    generator().engine.seed(seed);
    generator().draws = 0;
}

int RandomInt(int n)
{
    ++generator().draws;
    if (n <= 0)
        return 0;
    // Rejection sampling keeps every value equally likely.
    const quint32 bound = quint32(n);
    // The threshold is 2^32 mod bound; values below it are redrawn so the remaining count divides
    // evenly. For bound 3 the threshold is 1, so only 0 is rejected.
    const quint32 threshold = (0u - bound) % bound;
    quint32 value;
    do {
        value = quint32(generator().engine());
    } while (value < threshold);
    return int(value % bound);
}

double RandomReal()
{
    ++generator().draws;
    // Dividing by 2^32 keeps the result below 1.
    return double(quint32(generator().engine())) / 4294967296.0;
}

quint64 RandomDrawCount()
{
    return generator().draws;
}

} // namespace kelvo
