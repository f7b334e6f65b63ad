#pragma once
// Store deep links as the game builds them: the details page of a package, a search.

#include <string>

namespace services {

/// market://details?id=PACKAGE
std::string store_details_link(const std::string& package);
/// market://search?q=WORDS, the words percent-encoded.
std::string store_search_link(const std::string& words);

} // namespace services
