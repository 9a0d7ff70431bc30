#pragma once
// Where each delete in the app is announced once it has happened on disk,
// whichever tab did it (all files, batch, duplicates, empty folders), so
// that what sums up the catalogue, such as the space tab's folder totals,
// follows without a rescan. The catalogue's own list of records changes
// only where a tab removes records from it.

#include <QObject>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

class FileRemovals : public QObject {
    Q_OBJECT
public:
    // Announce what went; nothing is said for an empty list.
    void files_deleted(const std::vector<NativeString>& paths);
    void folders_removed(const std::vector<NativeString>& paths);

signals:
    void files_gone(const std::vector<NativeString>& paths);
    void folders_gone(const std::vector<NativeString>& paths);
};

}  // namespace vantorel
