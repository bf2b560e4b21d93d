/*
 * Prints the benchmark's rows and packs two timings and their ratio into JSON. Baseline reads an
 * earlier run's JSON; with an empty path or an unreadable file it stays empty, and rows print
 * without an earlier figure.
 */
#include "report.h"

#include <QFile>
#include <QJsonDocument>

#include <cstdio>

Baseline::Baseline(const QString &path)
{
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
        results_ = QJsonDocument::fromJson(file.readAll()).object();
}

QString Baseline::was(const QString &group, const QString &name, const char *unit) const
{
    QJsonValue value = results_.value(group);
    // A missing key gives an undefined value, whose toObject() is empty, so the walk goes on
    // harmlessly and ends in the null string.
    for (const QString &part : name.split(QLatin1Char('/')))
        value = value.toObject().value(part);
    return value.isDouble() ? QStringLiteral("was %1%2").arg(value.toDouble(), 0, 'f', 3).arg(unit)
                            : QString();
}

void print_row(const QString &measure, const QString &figure, const QString &was)
{
    std::printf("%-64s %-54s %s\n", qPrintable(measure), qPrintable(figure), qPrintable(was));
    std::fflush(stdout);
}

QString ms(double value)
{
    return QStringLiteral("%1 ms").arg(value, 0, 'f', 3);
}

QString against(double ours, double floor, double ratio)
{
    // A ratio of 0 or less means dividing the two figures: 3 and 10 give "3.000 ms / 10.000 ms =
    // 0.300".
    return QStringLiteral("%1 / %2 = %3")
        .arg(ms(ours), ms(floor))
        .arg(ratio > 0 ? ratio : ours / floor, 0, 'f', 3);
}

QJsonObject pair_of(double ours_ms, double floor_ms, const char *ours, const char *floor,
                    double goal_ratio, int samples)
{
    return {{ours, ours_ms},
            {floor, floor_ms},
            {"ratio", ours_ms / floor_ms},
            {"goal_ratio", goal_ratio},
            {"samples", samples}};
}
