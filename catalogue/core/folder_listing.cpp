#include "catalogue/core/folder_listing.h"

#include "platform/folder_reader.h"

namespace vantorel {

FolderListing list_for_scan(const NativeString& folder) {
    FolderListing listing;
    const auto keep = [&](NativeView name) {
        const auto position = static_cast<std::uint32_t>(listing.names.size());
        listing.names.insert(listing.names.end(), name.begin(), name.end());
        listing.names.push_back(NativeChar{});
        return position;
    };
    detail::read_folder(folder, true,
                        [&](NativeView name, detail::EntryClass kind, const FileStatus& status) {
                            if (kind == detail::EntryClass::file) {
                                listing.files.push_back({keep(name), status.size, status.mtime});
                            } else if (kind == detail::EntryClass::folder) {
                                listing.subfolders.push_back(keep(name));
                            }
                        });
    return listing;
}

}  // namespace vantorel
