// The first call in a fresh host process that has no application object, as a driver's setup
// makes it, against a stand-in extension that shows the bare dialog: offscreen, on an X server
// that never resets and on one that resets when its last client leaves.
#pragma once

#include "report.h"

#include <QJsonObject>
#include <QStringList>

// shown_paths: what the setup dialog shows a new data source, for the stand-in to show.
// runs: pairs of each way, interleaved; extra_resetting_runs: first calls of the extension alone
// on the resetting server after them, counted for failures only.
QJsonObject first_calls(const Baseline &baseline, const QStringList &shown_paths, int runs,
                        int extra_resetting_runs);
