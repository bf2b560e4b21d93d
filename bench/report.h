// The benchmark's table: one row a measure, its figure beside the kept one.
#pragma once

#include <QJsonObject>
#include <QString>

// The figures of an earlier run, looked up by the same names as this run's.
class Baseline
{
public:
    explicit Baseline(const QString &path);

    // The earlier figure as "was X", or nothing. name: keys inside group, '/' between them.
    QString was(const QString &group, const QString &name, const char *unit = "") const;

private:
    QJsonObject results_;
};

void print_row(const QString &measure, const QString &figure, const QString &was = {});

QString ms(double value);

// "ours / floor = ratio", the ratio where it is not that of the two figures given.
QString against(double ours, double floor, double ratio = 0);

QJsonObject pair_of(double ours_ms, double floor_ms, const char *ours, const char *floor,
                    double goal_ratio, int samples);
