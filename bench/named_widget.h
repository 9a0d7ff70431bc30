#pragma once
// The benchmarks drive the window as a user would, through its widgets,
// which they find by object name: the views keep the widgets private.

#include <QObject>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace vantorel::bench {

// The `W` named `name` below `parent`; a missing one ends the run.
template <typename W>
W& named(const QObject& parent, const char* name) {
    W* found = parent.findChild<W*>(QString::fromUtf8(name));
    if (found == nullptr) {
        std::fprintf(stderr, "no %s named \"%s\"\n", W::staticMetaObject.className(), name);
        std::abort();
    }
    return *found;
}

}  // namespace vantorel::bench
