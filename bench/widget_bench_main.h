#pragma once
// The main of a benchmark program that needs widgets: offscreen unless a
// platform is named, names collated for the users' locale, the app's
// theme. `take_arguments` sees what is left once the benchmark library has
// taken its flags.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <functional>

#include "ui/looks.h"

namespace vantorel::bench {

inline int run_widget_benchmarks(int argc, char** argv,
                                 const std::function<void(int, char**)>& take_arguments = {}) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    apply_theme(app, Palette{});
    benchmark::Initialize(&argc, argv);
    if (take_arguments) {
        take_arguments(argc, argv);
    }
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

}  // namespace vantorel::bench
