#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// Table tests: every case is a record with a `name`. The name becomes the
// test's own (blanks and punctuation turned into underscores, a minus sign
// read as "minus") and is what a failure prints in place of the record's
// bytes.
//
//     using table::PrintTo;   // in the test's namespace, found with the case
//     INSTANTIATE_TEST_SUITE_P(cases, my_test, testing::ValuesIn(my_cases),
//                              table::case_name);
namespace table {

template <class Case>
concept named_case = requires(const Case& c) {
    std::string_view{c.name};
};

inline std::string test_name_of(std::string_view name) {
    const auto word_character = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool starts_a_word = i == 0 || !word_character(name[i - 1]);
        if (word_character(c)) {
            out += c;
        } else if (c == '-' && starts_a_word) {
            out += out.empty() || out.back() == '_' ? "minus_" : "_minus_";
        } else if (!out.empty() && out.back() != '_') {
            out += '_';
        }
    }
    while (!out.empty() && out.back() == '_') {
        out.pop_back();
    }
    return out;
}

inline constexpr auto case_name = [](const auto& info) { return test_name_of(info.param.name); };

template <named_case Case> void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

} // namespace table
