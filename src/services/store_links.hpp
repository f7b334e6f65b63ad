#pragma once
// Store deep links as the game builds them: the details page of a package, a search; and the
// percent-encoding of a text for a query.

#include <string>
#include <string_view>

namespace services {

/// market://details?id=PACKAGE
std::string store_details_link(const std::string& package);
/// market://search?q=WORDS, the words percent-encoded.
std::string store_search_link(const std::string& words);
/// Every byte but letters, digits and - _ . ~ as %XX (upper-case hex).
std::string percent_encoded(std::string_view text);

} // namespace services
