// The assembly of a volume's table from records made by hand: records come
// in any order, and the rows are the walk's all the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/core/table_assembly.h"
#include "platform/ntfs_names.h"

namespace vantorel {
namespace {

using ntfs::NameSpace;
using ntfs::ParsedRecord;

// One name of a hand-made record. The parent sequence is left at 0 in every name but one, and the
// expected rows still place those names under their parents, whose records all have sequence 1.
struct HandName {
    std::uint32_t parent;
    std::u16string text;
    std::uint16_t parent_sequence = 0;
    NameSpace space = NameSpace::win32;
};

// Keeps the record number beside its parsed record, so the test can reorder records and add still
// receives each record's own number.
struct HandRecord {
    std::uint32_t number;
    ParsedRecord record;
};

// Builds an in-use record with sequence 1 that has a size only when it is a file. Each name is
// stored as its parent reference, its space, an offset into name_chars and a length, with all
// texts laid end to end. For example, "LONGNA~1.TXT" followed by "long name.txt" gives offsets 0
// and 12.
HandRecord hand(std::uint32_t number, bool directory, std::vector<HandName> names,
                std::uint64_t size = 0, std::uint64_t allocated = 0) {
    HandRecord m{number, {}};
    ParsedRecord& r = m.record;
    r.in_use = true;
    r.directory = directory;
    r.sequence = 1;
    r.has_size = !directory;
    r.size = size;
    r.allocated = allocated;
    for (const HandName& name : names) {
        // The offset is read before the insert below, so it points at where this name's text will
        // start.
        r.names.push_back({{name.parent, name.parent_sequence},
                           name.space,
                           static_cast<std::uint32_t>(r.name_chars.size()),
                           static_cast<std::uint16_t>(name.text.size())});
        r.name_chars.insert(r.name_chars.end(), name.text.begin(), name.text.end());
    }
    return m;
}

// Lets finish run with nothing behind the volume: own_file does nothing, and follow finds no
// linked file for any path.
class NoDriveBehind final : public VolumeSystem {
public:
    void own_file(const NativeString&) override {}
    std::optional<LinkedFile> follow(const NativeString&) override { return std::nullopt; }
};

struct AssembledRows {
    std::vector<std::string> rows;  // path below the root, size, space or first name
    std::vector<std::string> metafiles;
};

// Feeds every record to a fresh TableAssembly under the top folder "R", then finishes it. Each
// table row becomes "path size X", where X is "=" plus the path of the row that first_name
// returns, or the allocated bytes when it returns none. Each metafile becomes "name allocated".
AssembledRows assemble_by_hand(const std::vector<HandRecord>& records) {
    FileTableBuilder builder;
    TableAssembly assembly(64, true, builder, builder.add_top_folder(native_from_utf8("R")));
    for (const HandRecord& m : records) {
        assembly.add(m.number, m.record);
    }
    NoDriveBehind system;
    assembly.finish(system);
    const FileTable& table = builder.table();
    AssembledRows out;
    // Rows are read in table order, so the comparison also checks that order.
    for (std::uint32_t f = 0; f < table.size(); ++f) {
        const std::optional<std::uint32_t> first = table.space().first_name(f);
        out.rows.push_back(display_text(table.path(f)) + " " + std::to_string(table.file_size(f)) +
                           " " +
                           (first ? "=" + display_text(table.path(*first))
                                  : std::to_string(table.space().allocated(f))));
    }
    for (const Metafile& file : assembly.metafiles()) {
        out.metafiles.push_back(display_text(file.name) + " " + std::to_string(file.allocated));
    }
    return out;
}

// Joins the parts under "R" with join_path, so the expected strings carry the platform's
// separator.
std::string row_path(std::initializer_list<const char*> parts) {
    NativeString joined = native_from_utf8("R");
    for (const char* part : parts) {
        joined = join_path(joined, native_from_utf8(part));
    }
    return display_text(joined);
}

// A volume whose records come in an order of their own: files before
// their folders, a folder before its parent, an extension before its base.
std::vector<HandRecord> hand_volume() {
    // Record 5 is its own parent and acts as the root. $LogFile and $Quota are expected only among
    // the metafiles and never as rows, and "stale" and "orphan" are expected nowhere.
    std::vector<HandRecord> records = {
        hand(5, true, {{5, u"."}}),
        hand(2, false, {{5, u"$LogFile"}}, 65536, 65536),
        hand(11, true, {{5, u"$Extend"}}),
        hand(40, false, {{11, u"$Quota"}}, 0, 8192),
        hand(30, false, {{21, u"a.txt"}}, 10, 4096),
        hand(21, true, {{20, u"old"}}),
        hand(20, true, {{5, u"docs"}}),
        hand(31, false, {{20, u"B.txt"}}, 20, 4096),
        hand(32, false, {{5, u"c.txt"}}, 30, 4096),
        // Gone folders: a reused record (sequence 9, now 1) and one not in use.
        hand(33, false, {{20, u"stale", 9}}, 1),
        hand(34, false, {{50, u"orphan"}}, 1),
        // One row for a long name and its DOS short name.
        hand(35, false, {{5, u"LONGNA~1.TXT", 0, NameSpace::dos}, {5, u"long name.txt"}}, 5),
        // Two names: the space is counted at the first row the walk meets.
        hand(36, false, {{21, u"h1"}, {5, u"h2"}}, 7, 4096),
    };
    // The extension, record 38, carries the size 5000 and allocation 8192 that belong to record
    // 37. Record 37 has no size of its own, only a list. It is pushed after the extension, so in
    // the given order the extension arrives before its base.
    HandRecord extension = hand(38, false, {}, 5000, 8192);
    extension.record.extension = true;
    extension.record.base = {37, 1};
    records.push_back(extension);
    HandRecord base = hand(37, false, {{5, u"big.bin"}});
    base.record.has_size = false;
    base.record.has_list = true;
    records.push_back(base);
    return records;
}

TEST(TableAssembly, GivesTheWalksRowsWhateverOrderTheRecordsComeIn) {
    // The expected row for "long name.txt" is "5 0" because its record keeps the default
    // allocation of 0. "h1" points at "h2" because the walk meets h2 first, so the space is
    // counted there.
    const std::vector<std::string> rows = {
        row_path({"big.bin"}) + " 5000 8192",
        row_path({"c.txt"}) + " 30 4096",
        row_path({"h2"}) + " 7 4096",
        row_path({"long name.txt"}) + " 5 0",
        row_path({"docs", "B.txt"}) + " 20 4096",
        row_path({"docs", "old", "a.txt"}) + " 10 4096",
        row_path({"docs", "old", "h1"}) + " 7 =" + row_path({"h2"}),
    };
    std::vector<HandRecord> records = hand_volume();
    // The same records go through in three orders: as given, reversed, and sorted by record
    // number. Each pass reorders the vector left by the pass before.
    for (int order = 0; order < 3; ++order) {
        if (order == 1) {
            std::reverse(records.begin(), records.end());
        } else if (order == 2) {
            std::sort(records.begin(), records.end(),
                      [](const HandRecord& a, const HandRecord& b) { return a.number < b.number; });
        }
        const AssembledRows assembled = assemble_by_hand(records);
        EXPECT_EQ(assembled.rows, rows) << "order " << order;
        // The metafiles are sorted first, because their order is not part of what is checked.
        std::vector<std::string> metafiles = assembled.metafiles;
        std::sort(metafiles.begin(), metafiles.end());
        EXPECT_EQ(metafiles, (std::vector<std::string>{"$LogFile 65536", "$Quota 8192"}));
    }
}

// Erasing the first record drops the root, record 5, and no row is expected at all, not even for
// files whose folders are still present.
TEST(TableAssembly, GivesNoRowsWithoutARootFolder) {
    std::vector<HandRecord> records = hand_volume();
    records.erase(records.begin());
    EXPECT_TRUE(assemble_by_hand(records).rows.empty());
}

// The quick way for plain names agrees with checking and converting apart.
TEST(NtfsNames, NativeFormsOnlyForListableNames) {
    // The names cover empty, ".", "..", separators, an embedded NUL (its length given explicitly),
    // a surrogate pair, a lone high surrogate, a trailing dot and space, and a device name.
    const std::u16string names[] = {u"a.txt",
                                    u"",
                                    u".",
                                    u"..",
                                    u"...",
                                    u"a/b",
                                    u"a\\b",
                                    u"\u4E2D\u6587.doc",
                                    std::u16string(u"x\0y", 3),
                                    u"\xD83D\xDE00",
                                    u"\xD83D",
                                    u"name. ",
                                    u"nul"};
    for (const std::u16string& name : names) {
        // quick starts out as "stale", so whenever a call reports the name listable it must
        // overwrite it to match the separate conversion.
        NativeString quick = native_from_utf8("stale");
        NativeString apart;
        const bool listed = ntfs::to_native_if_listable(name, quick);
        EXPECT_EQ(listed, ntfs::listable(name)) << display_text(quick);
        if (listed) {
            ntfs::to_native(name, apart);
            EXPECT_EQ(quick, apart);
        }
    }
}

}  // namespace
}  // namespace vantorel
