#pragma once
// The folders that deleting files left empty, offered for removal after a
// dedupe so that it leaves no empty folders behind.

#include <vector>

#include "catalogue/core/file_record.h"

namespace vantorel {

// The folders that deleting the `deleted` files left with nothing in them:
// each deleted file's folder once it holds no entry at all (hidden ones
// count), and above it each folder whose only entries are such folders,
// up to but never including the scanned folder (the table's top folder).
// Folders are taken from the catalogue's tree, their paths as the scan
// joined them; children come before their parents, so removing the list in
// order removes a folder's emptied folders before the folder. Folders that
// cannot be listed are left out, and so are their parents.
std::vector<NativeString> emptied_folders(const std::vector<RecordPtr>& deleted);

}  // namespace vantorel
