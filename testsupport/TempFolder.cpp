#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

TempFolder::TempFolder(const std::string& suffix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "h4rx-";
    if (info) name += std::string(info->test_suite_name()) + "-" + info->name();
    if (!suffix.empty()) name += "-" + suffix;
    // A parameterized test's name holds "/".
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // A test may have taken away the owner's rights, to see a write fail.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}
