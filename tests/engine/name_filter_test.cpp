// The all-files search filter.

#include <gtest/gtest.h>

#include "catalogue/core/name_filter.h"
#include "tests/support/native.h"
#include "tests/support/records.h"

namespace vantorel {
namespace {

// The default folder puts "photos" into every path, which lets the filter cases show that only
// names are searched.
Records records(std::initializer_list<const char*> names, const char* folder = "/photos") {
    std::vector<testing::RecordSpec> out;
    for (const char* name : names) {
        out.push_back({join_path(testing::native(folder), testing::native(name))});
    }
    return testing::records_from(out);
}

// Maps the row indices that filter_by_name returns back to names, keeping their returned order.
std::vector<std::string> names(const Records& all, const std::vector<std::uint32_t>& rows) {
    std::vector<std::string> out;
    for (const auto row : rows) {
        out.push_back(all[row].name());
    }
    return out;
}

TEST(NameFilter, MatchesLowerCasedNamesOnly) {
    const auto all = records({"photo.jpg", "ＡＢＣ.txt", "ａｂｃ.txt", "école.pdf", "Report.DOC"});
    // The typed text is lower-cased by search_needle: full-width ＡＢＣ finds both the full-width
    // upper-case and lower-case names, and É finds école. An empty needle keeps every file in
    // catalogue order.
    const struct {
        const char* typed;
        std::vector<std::string> found;
    } cases[] = {
        {"JPG", {"photo.jpg"}},
        {"ＡＢＣ", {"ＡＢＣ.txt", "ａｂｃ.txt"}},
        {"É", {"école.pdf"}},
        {"photos", {}},  // the folder name is in every path, never searched
        {"文档", {}},    // nor the type
        {"", {"photo.jpg", "ＡＢＣ.txt", "ａｂｃ.txt", "école.pdf", "Report.DOC"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(all, filter_by_name(all, search_needle(c.typed))), c.found) << c.typed;
    }
}

TEST(NameFilter, LargeListsKeepCatalogueOrder) {
    std::vector<testing::RecordSpec> specs;
    for (int i = 0; i < 120'000; ++i) {
        // Every seventh name starts with upper-case KEEP_, so the lower-case needle "keep" still
        // has to match it.
        const std::string name = (i % 7 == 0 ? "KEEP_" : "drop_") + std::to_string(i);
        specs.push_back({join_path(testing::native("/d"), testing::native(name))});
    }
    const Records all = testing::records_from(specs);
    const auto kept = filter_by_name(all, search_needle("keep"));
    // Indices 0, 7, …, 119994 give 17143 rows, the rounded-up 120000 / 7.
    ASSERT_EQ(kept.size(), (120'000 + 6) / 7);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Row i must be catalogue index 7i, so the kept rows stay ascending with none lost or
        // repeated.
        ASSERT_EQ(kept[i], i * 7);
    }
}

}  // namespace
}  // namespace vantorel
