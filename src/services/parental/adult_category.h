#pragma once

struct Category;

// Whether a category's name marks it for adults, in English or Arabic. The hidden-categories
// default and the parental lock share this rule so that both agree on what is adult.
namespace AdultCategory {

bool matches(const Category& category);

} // namespace AdultCategory
