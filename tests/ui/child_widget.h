#pragma once
// Tests reach a view's widgets by their object names, as an accessibility
// tool or a UI script would: the views keep the widgets themselves private.

#include <QList>
#include <QObject>
#include <QString>
#include <source_location>
#include <stdexcept>
#include <string>

namespace vantorel::testing {

namespace child_detail {

template <typename W>
std::string describe(const char* name, const std::source_location& at) {
    return std::string(at.file_name()) + ":" + std::to_string(at.line()) + ": " +
           W::staticMetaObject.className() + " \"" + name + "\"";
}

}  // namespace child_detail

// The `W` named `name` below `parent`, or nothing when there is none. Two
// of them make the name ambiguous, which fails the test (thrown, so that it
// stops there with the caller's line rather than crash on a wrong widget).
template <typename W>
W* maybe_child(const QObject& parent, const char* name,
               std::source_location at = std::source_location::current()) {
    const QList<W*> found = parent.findChildren<W*>(QString::fromUtf8(name));
    if (found.size() > 1) {
        throw std::logic_error(child_detail::describe<W>(name, at) +
                               " is not unique: " + std::to_string(found.size()) + " found");
    }
    return found.value(0);
}

// The `W` named `name` below `parent`; a missing one fails the test.
template <typename W>
W* child(const QObject& parent, const char* name,
         std::source_location at = std::source_location::current()) {
    W* found = maybe_child<W>(parent, name, at);
    if (found == nullptr) {
        throw std::logic_error(child_detail::describe<W>(name, at) + " not found");
    }
    return found;
}

}  // namespace vantorel::testing
