/*
 * Fetches two configuration documents and steers the start-up by them. LoadBaseXMLData reads the
 * bundled base document, then a downloaded one over it, and hands over to ReadDataToVariables,
 * which looks for a menu ad and a promoted game. Either the ad is shown, or continue_start_up runs
 * LoadNextLevel, which reads the game document in the same two steps and loads the next scene.
 * Both fetches and the menu-ad picture share one deadline, started by the first of them. The
 * picture download reports through atomic flags that update() takes on the main loop.
 */
#include "services/read_xml.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/date_time.hpp"
#include "engine/platform/pref_store.hpp"
#include "engine/platform/resources.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/scene_manager.hpp"
#include "services/ads_manager_calls.hpp"
#include "services/store_links.hpp"
#include "state/game_constants.hpp"

tf::XmlDocument ReadXML::xmlBaseDoc;
tf::XmlDocument ReadXML::xmlDoc;

namespace {

constexpr std::size_t kDocumentLimit = std::size_t{256} << 10; // configuration documents are small

// Returns at least one part, since text without a separator comes back whole. Empty parts are
// kept: "3__7" at '_' gives "3", "" and "7", which read_levels relies on to refuse a damaged list.
std::vector<std::string> split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(sep, from);
        parts.emplace_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// Cuts spaces and tabs at both ends, which from_chars would not skip; a line break stays and makes
// the number unreadable.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Numbers read the same in every locale; the whole text must be the number.
std::optional<int> parse_int(std::string_view text) {
    text = trimmed(text);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit, so "12x" is caught by end falling
    // short of the text, and a number too large for int by ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<float> parse_float(std::string_view text) {
    text = trimmed(text);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also accepts "inf" and "nan"; isfinite turns them away so that delays stay
    // ordinary numbers.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Reads one document's elements and attributes, reporting each missing or bad value with where it
// came from; the caller's field keeps its value then.
struct Reader {
    // Both are borrowed: the document and the string behind where must stay unchanged while the
    // reader is in use.
    const tf::XmlDocument& doc;
    const char* where;

    std::optional<tf::XmlNode> element(std::string_view name, bool required = true) const {
        std::optional<tf::XmlNode> n = doc.select_single_node("gameconfigs/" + std::string(name));
        if (!n && required) tf::report_bad_data(where, "no element " + std::string(name));
        return n;
    }
    std::optional<std::string> text(const std::optional<tf::XmlNode>& n, std::string_view attr,
                                    bool required = true) const {
        // A missing element ends here without a report, because element() has already made one if
        // the element was required.
        if (!n) return std::nullopt;
        std::optional<std::string> v = n->attribute(attr);
        if (!v && required) tf::report_bad_data(where, n->name() + " has no " + std::string(attr));
        return v;
    }
    void read(const std::optional<tf::XmlNode>& n, std::string_view attr, std::string& out,
              bool required = true) const {
        if (auto v = text(n, attr, required)) out = *v;
    }
    void read(const std::optional<tf::XmlNode>& n, std::string_view attr, float& out) const {
        if (auto v = text(n, attr)) {
            if (auto f = parse_float(*v))
                out = *f;
            else
                bad(n, attr, *v);
        }
    }
    /// Whole numbers; `coins` clamps a negative value to 0.
    void read(const std::optional<tf::XmlNode>& n, std::string_view attr, int& out,
              bool coins = false) const {
        if (auto v = text(n, attr)) {
            // With coins set, "-50" gives 0 and "50" gives 50; text that is no number leaves out
            // untouched.
            if (auto i = parse_int(*v))
                out = coins ? std::max(*i, 0) : *i;
            else
                bad(n, attr, *v);
        }
    }
    /// Level numbers joined by "_"; an empty or bad part leaves the whole list as it was.
    void read_levels(const std::optional<tf::XmlNode>& n, std::vector<int>& out) const {
        auto v = text(n, "levelNums");
        if (!v) return;
        // Collected aside and moved over at the end: "5_10_15" replaces the list with 5, 10, 15,
        // while "5__15" stops at the empty part with out unchanged.
        std::vector<int> levels;
        for (const std::string& part : split(*v, '_')) {
            auto i = parse_int(part);
            if (!i) return bad(n, "levelNums", *v);
            levels.push_back(*i);
        }
        out = std::move(levels);
    }
    // n is dereferenced without a test, so callers come here with an element that gave them a
    // value.
    void bad(const std::optional<tf::XmlNode>& n, std::string_view attr, const std::string& value) const {
        tf::report_bad_data(where,
                            n->name() + "." + std::string(attr) + " is not a number: \"" + value + "\"");
    }
};

// Loads the text resource `name` (a trailing ".xml" is cut off and stored back) into `doc`, which
// stays empty when the copy is missing or malformed.
void load_local(std::string& name, tf::XmlDocument& doc) {
    // Emptied first, so that a failed load does not leave the previous document behind.
    doc = tf::XmlDocument();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0) name.resize(name.size() - 4);
    std::optional<std::string> text = tf::Engine::current().resources().load_text(name);
    if (!text) {
        tf::report_bad_data(name, "Exception : the local configuration is missing");
        return;
    }
    try {
        doc = tf::XmlDocument::parse(*text);
    } catch (const tf::XmlError& e) {
        tf::report_bad_data(name, std::string("Xml Exception : ") + e.what());
    }
}

// The downloaded document, or nullopt (logged) when the answer failed or is not a document.
std::optional<tf::XmlDocument> parse_answer(const std::shared_ptr<tf::HttpRequest>& req,
                                            const std::string& url) {
    // fetch() returns null when too little of the shared limit is left to start a request.
    if (!req) {
        tf::log_warn("{}: the configuration fetch limit has passed; using the local copy", url);
        return std::nullopt;
    }
    if (!req->ok()) {
        tf::log_warn("{}: {}; using the local copy", url, req->error());
        return std::nullopt;
    }
    try {
        tf::XmlDocument doc = tf::XmlDocument::parse(req->text());
        // A well-formed page of another kind would parse too; without this test it would take the
        // place of the local document.
        if (!doc.select_single_node("gameconfigs")) {
            tf::report_bad_data(url, "the document has no gameconfigs element; using the local copy");
            return std::nullopt;
        }
        return doc;
    } catch (const tf::XmlError& e) {
        tf::report_bad_data(url, std::string("Xml Exception : ") + e.what() + "; using the local copy");
        return std::nullopt;
    }
}

} // namespace

// ---- Documents ---------------------------------------------------------------------------------

bool ReadXML::IsInternetAvailable() {
    return tf::Engine::current().app().internet_reachable();
}

tf::HttpClient& ReadXML::http() {
    // Made on first use and kept for later requests; the offline state is taken at that moment.
    if (!http_) {
        http_ = std::make_unique<tf::HttpClient>(tf::Engine::current().make_transfer());
        http_->set_offline(!IsInternetAvailable());
    }
    return *http_;
}

std::chrono::milliseconds ReadXML::fetch_time_left() {
    // The limit is on real time, as the network's own timeouts are: a headless run steps its
    // frames much faster than the clock and waits for the answer in frames.
    using namespace std::chrono;
    const auto now = steady_clock::now();
    // The first caller sets the deadline and later ones get what remains: with a limit of 8 s and
    // 3 s spent on the base document, about 5 s are left for what follows. Once it has passed the
    // result is 0, not negative.
    if (!fetch_started_) {
        fetch_started_ = true;
        fetch_deadline_ = now + duration_cast<steady_clock::duration>(duration<double>(fetch_limit_seconds));
    }
    return std::max(duration_cast<milliseconds>(fetch_deadline_ - now), milliseconds(0));
}

std::shared_ptr<tf::HttpRequest> ReadXML::fetch(const std::string& url) {
    const std::chrono::milliseconds left = fetch_time_left();
    // Under 50 ms a request is not worth starting; parse_answer takes the null as a passed limit.
    if (left < std::chrono::milliseconds(50)) return nullptr;
    tf::TransferOptions options;
    options.total_timeout = left;
    options.connect_timeout = std::min(options.connect_timeout, left);
    options.max_body_bytes = kDocumentLimit;
    http().set_options(options);
    return http().get(url);
}

tf::Routine ReadXML::LoadNextLevel(float waitTime) {
    co_await tf::Seconds{waitTime};
    co_await LoadXMLData();
}

tf::Routine ReadXML::LoadXMLData() {
    // The local copy first, so that whatever the downloaded document cannot give keeps its value.
    LoadLocalXML();
    read_game_fields(xmlDoc, localXmlFileName.c_str());
    if (IsInternetAvailable() && !xmlUrl.empty()) {
        std::shared_ptr<tf::HttpRequest> req = fetch(xmlUrl);
        if (req) co_await req;
        if (std::optional<tf::XmlDocument> doc = parse_answer(req, xmlUrl)) {
            // Replaced by a valid document alone. Reading it goes over the fields set from the
            // local copy, so an attribute it lacks keeps the local value.
            xmlDoc = *doc;
            ReadGameRelatedVariables();
        }
    }
    // Reached whether the download worked, failed or was not tried, so a lost connection does not
    // keep the game from starting.
    tf::Engine::current().scenes().load_scene(nextSceneName);
}

void ReadXML::LoadLocalXML() {
    load_local(localXmlFileName, xmlDoc);
}

void ReadXML::ReadGameRelatedVariables() {
    read_game_fields(xmlDoc, xmlUrl.empty() ? localXmlFileName.c_str() : xmlUrl.c_str());
}

void ReadXML::read_game_fields(const tf::XmlDocument& doc, const char* where) {
    const Reader in{doc, where};
    auto details = in.element("gdetails");
    if (auto st = in.text(details, "st")) {
        // Split at the first "_": "a_b_c" gives "a" for the other ads and "b_c" for
        // kestrelPlacementsInfo.
        std::size_t cut = st->find('_');
        if (cut == std::string::npos) {
            tf::report_bad_data(where, "gdetails.st has no \"_\": \"" + *st + "\"");
        } else {
            otherAdsPlacementsInfo = st->substr(0, cut);
            kestrelPlacementsInfo = st->substr(cut + 1);
        }
    }
    in.read(details, "lcaddelay", levelCompleteAdDelay);
    in.read(details, "lfaddelay", levelFailAdDelay);
    in.read(details, "adtoaddelay", adtoAdDelay);
    auto share = in.element("share");
    in.read(share, "urlFB", shareFBUrl);
    in.read(share, "urlICON", shareIconUrl);
    // Passing false makes these three links optional: their absence is not reported.
    in.read(share, "urlgplus", shareGPlusUrl, false);
    in.read(share, "urlTW", shareTwitterUrl, false);
    in.read(share, "urlWA", shareWhatsappUrl, false);
    // Each reading starts the prompt levels afresh: a document without a prompt shows none.
    std::vector<int> rate_before = std::exchange(rateLevels, {});
    std::vector<int> share_before = std::exchange(shareLevels, {});
    if (auto rate = in.element("ratepopup", false)) {
        // Put back before reading, so that a prompt with a damaged list keeps the earlier one:
        // after 5, 10 a document with "5_x" leaves 5, 10, and one without ratepopup leaves an
        // empty list.
        rateLevels = rate_before;
        in.read_levels(rate, rateLevels);
        in.read(rate, "ratemsg", rateMessage);
        in.read(rate, "ratecoins", rateBonus, true);
    }
    if (auto sharepop = in.element("sharepopup", false)) {
        shareLevels = share_before;
        in.read_levels(sharepop, shareLevels);
        in.read(sharepop, "sharemsg", shareMessage);
        in.read(sharepop, "sharecoins", shareBonus, true);
    }
    if (auto promo = in.element("promocode", false)) {
        in.read(promo, "code", promoSuccessCode);
        in.read(promo, "promocoins", promocoins, true);
    }
    // Just the text "1" switches it on and other text switches it off; a missing attribute leaves
    // it as it was.
    if (auto top = in.text(in.element("adpref"), "topVideo")) isPloverVideoOnTop = *top == "1";
}

tf::Routine ReadXML::LoadBaseXMLData() {
    LoadLocalBaseXML();
    read_base_fields(xmlBaseDoc, localBaseXmlFileName.c_str());
    if (IsInternetAvailable() && !xmlBaseUrl.empty()) {
        std::shared_ptr<tf::HttpRequest> req = fetch(xmlBaseUrl);
        if (req) co_await req;
        if (std::optional<tf::XmlDocument> doc = parse_answer(req, xmlBaseUrl)) xmlBaseDoc = *doc;
    }
    // xmlBaseDoc still holds the local copy if no download replaced it, so this step works the
    // same in both cases.
    ReadDataToVariables();
}

void ReadXML::LoadLocalBaseXML() {
    load_local(localBaseXmlFileName, xmlBaseDoc);
}

void ReadXML::read_base_fields(const tf::XmlDocument& doc, const char* where) {
    const Reader in{doc, where};
    in.read(in.element("MainMoreGames"), "linkto", moreGamesPackage);
    in.read(in.element("moregamepngs"), "FolderLocation", moreGamesPopupImageLocation);
    // Built afresh and swapped in whole, so games of an earlier document do not linger, unlike the
    // single fields, which keep their value when absent.
    std::vector<std::pair<std::string, int>> games;
    for (const tf::XmlNode& n : doc.select_nodes("gameconfigs/moregame")) {
        std::optional<tf::XmlNode> node = n;
        auto id = in.text(node, "packageID");
        // INT_MIN marks a bonus that was missing or unreadable. That is why clamping is off in the
        // read: "-20" still counts as given and becomes 0 afterwards.
        int coins = INT_MIN;
        in.read(node, "downloadcoins", coins, false);
        if (!id || coins == INT_MIN) continue; // reported; a promoted game without its bonus is left out
        coins = std::max(coins, 0);
        // For a repeated id the first entry wins.
        if (std::none_of(games.begin(), games.end(), [&](const auto& g) { return g.first == *id; }))
            games.emplace_back(*id, coins);
    }
    moreGamesPopupBundleIdsValues = std::move(games);
    in.read(in.element("mg"), isPortraitGame ? "exitport" : "exitland", exitPageUrl);
}

void ReadXML::ReadDataToVariables() {
    read_base_fields(xmlBaseDoc, xmlBaseUrl.empty() ? localBaseXmlFileName.c_str() : xmlBaseUrl.c_str());
    if (!exitPageUrl.empty()) AdsCalls::get().load_webview();
    ShowMenuAd();
    start_coroutine(SaveMoreGameDetails());
}

// ---- Menu ad -----------------------------------------------------------------------------------

std::string ReadXML::picture_name_of(const std::string& package_id) {
    // Takes the part after the last dot: "com.example.my-game" gives "my-game", and an id ending
    // in a dot gives an empty name, which callers must refuse.
    std::size_t dot = package_id.rfind('.');
    std::string last = dot == std::string::npos ? package_id : package_id.substr(dot + 1);
    std::string name;
    // The filter drops path separators and dots, so the result stays a single file name in its
    // folder. The unsigned type is needed because isalnum is undefined for negative values.
    for (unsigned char c : last)
        if (std::isalnum(c) || c == '_' || c == '-') name += static_cast<char>(c);
    return name;
}

std::filesystem::path ReadXML::menu_ad_path() const {
    if (menuAdImageName.empty()) return {};
    return std::filesystem::path(GameConstants::persistent_path()) / menu_ad_folder / menuAdImageName;
}

void ReadXML::continue_start_up() {
    start_coroutine(LoadNextLevel(nextSceneLoadingDelay));
}

void ReadXML::ShowMenuAd() {
    // When the ad is already up, its close carries the start-up on, so nothing is started here.
    if (isMenuAdShown) return;
    const char* where = xmlBaseUrl.empty() ? localBaseXmlFileName.c_str() : xmlBaseUrl.c_str();
    const Reader in{xmlBaseDoc, where};
    auto mpad = in.element("mpad", false);
    if (!mpad) return continue_start_up();
    // noneed lists application ids joined by "#"; a game named in it gets no menu ad, nor does one
    // whose document lacks the list.
    auto noneed = in.text(in.element("menuad"), "noneed");
    if (!noneed) return continue_start_up();
    const std::string& self = tf::Engine::current().app().identifier();
    for (const std::string& part : split(*noneed, '#'))
        if (part == self) return continue_start_up();
    auto image = in.text(mpad, isPortraitGame ? "img1" : "img2");
    auto link = in.text(mpad, "linkto");
    if (!image || !link) return continue_start_up();
    menuAdImageURL = *image;
    if (auto version = in.text(mpad, "version", false)) menuAdVersion = *version;
    menuAdMarketUrl = *link;
    // The package id runs from the first "=" to the next "&", or to the end without one.
    std::size_t eq = link->find('=');
    if (eq == std::string::npos) {
        tf::report_bad_data(where, "mpad.linkto has no package id: \"" + *link + "\"");
        return continue_start_up();
    }
    std::size_t amp = link->find('&', eq + 1);
    // For "id=com.example.game&ref=a", eq is 2 and amp 19, so 16 characters are taken:
    // "com.example.game". Without "&" the length is npos, the rest of the text.
    std::string package = link->substr(eq + 1, amp == std::string::npos ? amp : amp - eq - 1);
    if (AdsCalls::get().is_game_installed(package)) return continue_start_up();
    std::string name = picture_name_of(package);
    if (name.empty()) {
        tf::report_bad_data(where, "mpad.linkto gives no picture name: \"" + *link + "\"");
        return continue_start_up();
    }
    menuAdImageName = name + ".jpg";

    // Only this folder's own pictures go: the data folder itself may be anywhere.
    namespace fs = std::filesystem;
    const fs::path picture = menu_ad_path();
    std::error_code ec;
    fs::create_directories(picture.parent_path(), ec);
    // Errors go into ec instead of being thrown; a folder that cannot be opened or walked ends the
    // sweep, and the start-up carries on.
    for (fs::directory_iterator it(picture.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (it->is_regular_file(ec) && p.extension() == ".jpg" && p.filename() != menuAdImageName)
            fs::remove(p, ec);
    }
    tf::PrefStore& prefs = tf::Engine::current().prefs();
    // A new version drops the stored picture at once. If the download then fails, the next start
    // finds no file and fetches again, even though the version is saved already.
    if (!menuAdVersion.empty() && menuAdVersion != prefs.get_string(GameConstants::MENUAD_VERSION)) {
        fs::remove(picture, ec);
        prefs.set_string(GameConstants::MENUAD_VERSION, menuAdVersion);
        return DownloadMenuAd();
    }
    if (fs::is_regular_file(picture, ec)) {
        const tf::DateTime today = tf::Engine::current().dates().today();
        // Absent: today; unreadable: an earlier day, so the picture is fetched again.
        std::optional<tf::DateTime> day = today;
        if (prefs.has_key(GameConstants::MENUAD_DOWNLOADED))
            day = tf::parse_general(prefs.get_string(GameConstants::MENUAD_DOWNLOADED));
        // A picture fetched today is 0 days old and is shown from disk; one from yesterday is 1
        // day old and is downloaded again.
        if (day && tf::days_between(*day, today) < 1) return setMenuAd();
    }
    DownloadMenuAd();
}

void ReadXML::DownloadMenuAd() {
    if (!downloader_) {
        downloader_ = std::make_unique<tf::Downloader>(tf::Engine::current().make_transfer());
        downloader_->set_offline(!IsInternetAvailable());
    }
    // The start-up waits for the picture, so it shares the documents' limit.
    tf::TransferOptions options = downloader_->options();
    // Held at 1 ms or more, so the timeouts do not become 0 once the limit has passed.
    const auto left = std::max(fetch_time_left(), std::chrono::milliseconds(1));
    options.total_timeout = left;
    options.connect_timeout = std::min(options.connect_timeout, left);
    downloader_->set_options(options);
    // The completion runs on the worker thread and touches only the shared flags.
    std::shared_ptr<DownloadFlags> flags = download_flags;
    // The lambda holds the flags by shared pointer and not this object, so a late completion may
    // run after the component is gone.
    downloader_->download(menuAdImageURL, menu_ad_path(), [flags](bool error, std::string) {
        (error ? flags->shouldLoadNextScene : flags->isDownloadedMenuAd).store(true);
    });
}

void ReadXML::update() {
    // exchange(false) takes the flag and clears it in one step, so an outcome is handled in a
    // single frame and not repeated.
    if (download_flags->shouldLoadNextScene.exchange(false)) {
        tf::log_warn("{}: the menu-ad picture could not be downloaded", menuAdImageURL);
        std::error_code ec;
        // Whatever is left at the path goes, so that the next start does not take it for a usable
        // picture.
        std::filesystem::remove(menu_ad_path(), ec);
        continue_start_up();
    } else if (download_flags->isDownloadedMenuAd.exchange(false)) {
        tf::Engine& e = tf::Engine::current();
        // The day is stored after a successful download alone; ShowMenuAd compares it to decide on
        // reuse.
        e.prefs().set_string(GameConstants::MENUAD_DOWNLOADED, tf::to_general_string(e.dates().today()));
        setMenuAd();
    }
}

void ReadXML::setMenuAd() {
    if (!IsInternetAvailable()) return continue_start_up();
    const std::filesystem::path picture = menu_ad_path();
    std::ifstream in(picture, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or unreadable file gives no bytes and takes the same way out as one that does not
    // decode.
    menuAdTexture = bytes.empty() ? nullptr : tf::decode_texture(bytes, picture.string());
    if (!menuAdTexture) {
        // An error page or a cut-off file: gone, and no menu ad this time.
        std::error_code ec;
        std::filesystem::remove(picture, ec);
        return continue_start_up();
    }
    // Raised before the call, so code reached through enable_menu_ad already sees the ad as shown,
    // and lowered again when nothing could show it. On success the start-up now waits for the ad
    // to close.
    isMenuAdShown = true;
    if (!AdsCalls::get().enable_menu_ad(menuAdTexture)) {
        isMenuAdShown = false;
        continue_start_up();
    }
}

void ReadXML::on_destroy() {
    // Cancels what is still running; their completions only touch the shared flags.
    downloader_.reset();
    http_.reset();
}

// ---- More games --------------------------------------------------------------------------------

int ReadXML::more_games_bonus(const std::string& package_id) const {
    // A game not on the list gives 0, the same as one listed with a bonus of 0.
    for (const auto& [id, coins] : moreGamesPopupBundleIdsValues)
        if (id == package_id) return coins;
    return 0;
}

tf::Routine ReadXML::SaveMoreGameDetails() {
    std::vector<std::string> installed;
    tf::PrefStore& prefs = tf::Engine::current().prefs();
    if (prefs.has_key(DOWNLOADED_GAMES)) installed = split(prefs.get_string(DOWNLOADED_GAMES), '#');
    // Picks the first game in document order that the stored "#" list does not contain.
    auto next = std::find_if(
        moreGamesPopupBundleIdsValues.begin(), moreGamesPopupBundleIdsValues.end(), [&](const auto& g) {
            return std::find(installed.begin(), installed.end(), g.first) == installed.end();
        });
    if (next == moreGamesPopupBundleIdsValues.end()) {
        tf::log_info("All games installed ");
        co_return;
    }
    // Set before the download and cleared on both failures below, so a package whose picture
    // cannot be had is not left on offer.
    currentPackageMoreGame = next->first;
    const std::string name = picture_name_of(currentPackageMoreGame);
    if (name.empty()) {
        tf::report_bad_data("moregame", "no picture name in \"" + currentPackageMoreGame + "\"");
        currentPackageMoreGame.clear();
        co_return;
    }
    // The client is shared with fetch(), whose options carry what was left of the start-up limit;
    // the defaults go back in because the start-up does not wait for this picture.
    http().set_options(tf::TransferOptions{});
    std::shared_ptr<tf::HttpRequest> req = http().get(moreGamesPopupImageLocation + name + ".jpg");
    co_await req;
    std::shared_ptr<tf::Texture> picture = req->ok() ? tf::decode_texture(req->bytes(), req->url()) : nullptr;
    if (!picture) {
        tf::log_warn("Download failed :: {}", req->ok() ? "not a picture" : req->error());
        currentPackageMoreGame.clear();
        co_return;
    }
    moreGamesPopupTexture = picture;
    AdsCalls::get().set_more_games_button();
}

tf::Routine ReadXML::IncreaseInstallCount() {
    tf::Engine& e = tf::Engine::current();
    // The stored key marks a count already sent. It is written after a good answer alone, so a
    // failed request is repeated at a later call.
    if (installCountUrl.empty() || e.prefs().has_key(GameConstants::INSTALLCOUNT_INCREASE)) co_return;
    std::string base = installCountUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    http().set_options(tf::TransferOptions{});
    std::shared_ptr<tf::HttpRequest> req = http().get(
        base + "/gamedownload/installcount.php?gamesid=" + services::percent_encoded(e.app().identifier()));
    co_await req;
    if (req->ok()) {
        tf::Engine::current().prefs().set_string(GameConstants::INSTALLCOUNT_INCREASE, "Increased");
        tf::log_info("Download count increased Successfully");
    } else {
        tf::log_warn("Download count couldn't be increased");
    }
}

TF_REGISTER(ReadXML) {
    r.op("LoadNextLevel", &ReadXML::LoadNextLevel);
    r.op("LoadXMLData", &ReadXML::LoadXMLData);
    r.op("LoadLocalXML", &ReadXML::LoadLocalXML);
    r.op("ReadGameRelatedVariables", &ReadXML::ReadGameRelatedVariables);
    r.op("LoadBaseXMLData", &ReadXML::LoadBaseXMLData);
    r.op("LoadLocalBaseXML", &ReadXML::LoadLocalBaseXML);
    r.op("ReadDataToVariables", &ReadXML::ReadDataToVariables);
    r.op("ShowMenuAd", &ReadXML::ShowMenuAd);
    r.op("DownloadMenuAd", &ReadXML::DownloadMenuAd);
    r.op("setMenuAd", &ReadXML::setMenuAd);
    r.op("SaveMoreGameDetails", &ReadXML::SaveMoreGameDetails);
    r.op("IncreaseInstallCount", &ReadXML::IncreaseInstallCount);
    r.op("IsInternetAvailable", &ReadXML::IsInternetAvailable);
    r.field("DOWNLOADED_GAMES", &ReadXML::DOWNLOADED_GAMES);
    r.field("isMenuAdShown", &ReadXML::isMenuAdShown);
    r.field("menuAdMarketUrl", &ReadXML::menuAdMarketUrl);
    r.field("menuAdImageURL", &ReadXML::menuAdImageURL);
    r.field("menuAdImageName", &ReadXML::menuAdImageName);
    r.field("menuAdVersion", &ReadXML::menuAdVersion);
    r.field("moreGamesPopupImageLocation", &ReadXML::moreGamesPopupImageLocation);
    r.field("currentPackageMoreGame", &ReadXML::currentPackageMoreGame);
    r.field("kestrelPlacementsInfo", &ReadXML::kestrelPlacementsInfo);
    r.field("otherAdsPlacementsInfo", &ReadXML::otherAdsPlacementsInfo);
    r.field("rateLevels", &ReadXML::rateLevels);
    r.field("shareLevels", &ReadXML::shareLevels);
    r.field("rateMessage", &ReadXML::rateMessage);
    r.field("shareMessage", &ReadXML::shareMessage);
    r.field("rateBonus", &ReadXML::rateBonus);
    r.field("shareBonus", &ReadXML::shareBonus);
    r.field("promoSuccessCode", &ReadXML::promoSuccessCode);
    r.field("promocoins", &ReadXML::promocoins);
    r.field("isPloverVideoOnTop", &ReadXML::isPloverVideoOnTop);
    r.getter("hasMenuAdTexture", [](const ReadXML& x) { return x.menuAdTexture != nullptr; });
    r.getter("hasMoreGamesPopupTexture", [](const ReadXML& x) { return x.moreGamesPopupTexture != nullptr; });
}
