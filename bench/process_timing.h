// Whole-process timing: a program run from its start to its exit, as a user's shell runs it.
#pragma once

#include <QByteArrayList>

// Runs program with arguments (the program's own name first) in this process's environment, its
// standard output and error going nowhere, and gives the wall-clock milliseconds to its exit.
// A program that cannot start or exits other than with expected_status ends the benchmark.
double run_process_ms(const QByteArrayList &arguments, int expected_status = 0);
