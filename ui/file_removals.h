#pragma once
// Where each delete in the app is announced once it has happened on disk,
// whichever tab did it (all files, batch, duplicates, empty folders, the
// space tab), so that every tab and the header follow without a rescan.
// The catalogue's records of the files that went are removed before the
// views are told, so what they read from it is already right.

#include <QObject>
#include <memory>
#include <vector>

#include "platform/native_path.h"

namespace vantorel {

class Catalogue;

class FileRemovals : public QObject {
    Q_OBJECT
public:
    explicit FileRemovals(std::shared_ptr<Catalogue> catalogue)
        : catalogue_(std::move(catalogue)) {}

    // Announce what went; nothing is said for an empty list.
    void files_deleted(const std::vector<NativeString>& paths);
    void folders_removed(const std::vector<NativeString>& paths);

signals:
    void files_gone(const std::vector<NativeString>& paths);
    void folders_gone(const std::vector<NativeString>& paths);

private:
    std::shared_ptr<Catalogue> catalogue_;
};

}  // namespace vantorel
