/*
 * Rewrites the labels of a scene's text-key table in the language that languageSetup has selected.
 * LoadText fetches each text by key, joins some with numbers or other texts, and writes them into
 * the labels it holds; a few results are kept as plain strings instead. It runs from setLanguage
 * once the new element is in place and remembers nothing between runs, so repeating it gives the
 * same labels. The small put helpers skip empty references and short lists, which lets a scene
 * fill in just part of the table.
 */
#include "localization/language_text_keys.hpp"

#include "localization/language_setup.hpp"

tf::Ref<LanguageTextKeys> LanguageTextKeys::myScript;

TF_REGISTER(LanguageTextKeys) {
    r.op("LoadText", &LanguageTextKeys::LoadText);
    r.field("myScript", &LanguageTextKeys::myScript);
    r.field("Text_Store", &LanguageTextKeys::Text_Store);
    r.field("Text_Options", &LanguageTextKeys::Text_Options);
    r.field("Text_DailBonus", &LanguageTextKeys::Text_DailBonus);
    r.field("Text_Langu", &LanguageTextKeys::Text_Langu);
    r.field("Text_Audio", &LanguageTextKeys::Text_Audio);
    r.field("Text_Help", &LanguageTextKeys::Text_Help);
    r.field("Text_TtlOpt", &LanguageTextKeys::Text_TtlOpt);
    r.field("Text_TtlLangu", &LanguageTextKeys::Text_TtlLangu);
    r.field("Text_TtlAudio", &LanguageTextKeys::Text_TtlAudio);
    r.field("Text_TtlHelp", &LanguageTextKeys::Text_TtlHelp);
    r.field("Text_TtlStore", &LanguageTextKeys::Text_TtlStore);
    r.field("Text_Abt", &LanguageTextKeys::Text_Abt);
    r.field("Text_TtlAbt", &LanguageTextKeys::Text_TtlAbt);
    r.field("Text_Credtis", &LanguageTextKeys::Text_Credtis);
    r.field("Text_TtlCredits", &LanguageTextKeys::Text_TtlCredits);
    r.field("Text_Mute", &LanguageTextKeys::Text_Mute);
    r.field("Text_Sound", &LanguageTextKeys::Text_Sound);
    r.field("Text_Music", &LanguageTextKeys::Text_Music);
    r.field("Text_GShop", &LanguageTextKeys::Text_GShop);
    r.field("Text_TtlGshop", &LanguageTextKeys::Text_TtlGshop);
    r.field("Text_TtlMode", &LanguageTextKeys::Text_TtlMode);
    r.field("Text_Base", &LanguageTextKeys::Text_Base);
    r.field("Text_Missions", &LanguageTextKeys::Text_Missions);
    r.field("Text_Play", &LanguageTextKeys::Text_Play);
    r.field("Text_Next", &LanguageTextKeys::Text_Next);
    r.field("Text_MG", &LanguageTextKeys::Text_MG);
    r.field("Text_Back", &LanguageTextKeys::Text_Back);
    r.field("Text_Events", &LanguageTextKeys::Text_Events);
    r.field("Text_Sniper", &LanguageTextKeys::Text_Sniper);
    r.field("Text_Story", &LanguageTextKeys::Text_Story);
    r.field("Text_Assault", &LanguageTextKeys::Text_Assault);
    r.field("Text_Snipers", &LanguageTextKeys::Text_Snipers);
    r.field("Text_Assaults", &LanguageTextKeys::Text_Assaults);
    r.field("Text_Locked", &LanguageTextKeys::Text_Locked);
    r.field("EvenM", &LanguageTextKeys::EvenM);
    r.field("Text_Day", &LanguageTextKeys::Text_Day);
    r.field("Text_Clime", &LanguageTextKeys::Text_Clime);
    r.field("Text_FR", &LanguageTextKeys::Text_FR);
    r.field("Text_RS", &LanguageTextKeys::Text_RS);
    r.field("Text_SB", &LanguageTextKeys::Text_SB);
    r.field("Text_SPR", &LanguageTextKeys::Text_SPR);
    r.field("BaseMsnNames", &LanguageTextKeys::BaseMsnNames);
    r.field("SnipMsnNames", &LanguageTextKeys::SnipMsnNames);
    r.field("AssaMsnNames", &LanguageTextKeys::AssaMsnNames);
    r.field("StryMsnNames", &LanguageTextKeys::StryMsnNames);
    r.field("Text_Connect", &LanguageTextKeys::Text_Connect);
    r.field("Text_Credits", &LanguageTextKeys::Text_Credits);
    r.field("Text_TtlBCamp1", &LanguageTextKeys::Text_TtlBCamp1);
    r.field("Text_TtlBCamp2", &LanguageTextKeys::Text_TtlBCamp2);
    r.field("Text_TtlBCamp3", &LanguageTextKeys::Text_TtlBCamp3);
    r.field("Text_BCamp2ULC", &LanguageTextKeys::Text_BCamp2ULC);
    r.field("Text_BCamp3ULC", &LanguageTextKeys::Text_BCamp3ULC);
    r.field("Text_Camp1", &LanguageTextKeys::Text_Camp1);
    r.field("Text_Camp2", &LanguageTextKeys::Text_Camp2);
    r.field("Text_Camp3", &LanguageTextKeys::Text_Camp3);
    r.field("SCamp2ULC", &LanguageTextKeys::SCamp2ULC);
    r.field("SCamp3ULC", &LanguageTextKeys::SCamp3ULC);
    r.field("Text_TtlSMCamp1", &LanguageTextKeys::Text_TtlSMCamp1);
    r.field("Text_TtlSMCamp2", &LanguageTextKeys::Text_TtlSMCamp2);
    r.field("Text_TtlSMCamp3", &LanguageTextKeys::Text_TtlSMCamp3);
    r.field("Text_TtlAMCamp1", &LanguageTextKeys::Text_TtlAMCamp1);
    r.field("Text_TtlAMCamp2", &LanguageTextKeys::Text_TtlAMCamp2);
    r.field("Text_TtlAMCamp3", &LanguageTextKeys::Text_TtlAMCamp3);
    r.field("Text_TtlSMMCamp1", &LanguageTextKeys::Text_TtlSMMCamp1);
    r.field("Text_TtlSMMCamp2", &LanguageTextKeys::Text_TtlSMMCamp2);
    r.field("Text_TtlSMMCamp3", &LanguageTextKeys::Text_TtlSMMCamp3);
    r.field("Text_Buy", &LanguageTextKeys::Text_Buy);
    r.field("Text_Equip", &LanguageTextKeys::Text_Equip);
    r.field("Text_Equiped", &LanguageTextKeys::Text_Equiped);
    r.field("Locked", &LanguageTextKeys::Locked);
}

namespace {

// An unset label is passed over, but an empty value is written like any other, so a key without
// text blanks its label.
void put(const tf::Ref<tf::Text>& t, const std::string& value) {
    if (t) t->text = value;
}

void put_all(const std::vector<tf::Ref<tf::Text>>& ts, const std::string& value) {
    for (const auto& t : ts)
        put(t, value);
}

// The index counts from 0 and the label from 1: with the word "Day", 0 gives "Day 1", 6 gives "Day
// 7", and 7 and above all give "Day 7+".
std::string day_label(const std::string& day, size_t i) {
    return i < 7 ? day + " " + std::to_string(i + 1) : day + " 7+";
}

// The bounds check lets lists of different lengths be filled from one loop.
void put_at(const std::vector<tf::Ref<tf::Text>>& ts, size_t i, const std::string& value) {
    if (i < ts.size()) put(ts[i], value);
}

} // namespace

void LanguageTextKeys::awake() {
    // setLanguage reaches a table through this reference alone, so once a newer table is created
    // an earlier one gets no further updates from it.
    myScript = this;
}

void LanguageTextKeys::LoadText() {
    // With no languageSetup there is no source of texts, so the labels keep what they show instead
    // of being blanked.
    if (!languageSetup::mee) return;
    languageSetup& xml = *languageSetup::mee;
    // Each call overwrites returnedTxt in languageSetup but hands back its own string, so several
    // calls can be joined in one expression.
    auto V = [&](const char* key) { return xml.getTxtFromXml(key); };

    put_all(Text_Play, V("play"));
    put_all(Text_Next, V("Next"));
    put(Text_Store, V("Store"));
    put(Text_Options, V("Options"));
    put_all(Text_MG, V("MoreGames"));
    put(Text_DailBonus, V("DailyBonus"));

    const std::string claim = V("Claim");
    const std::string day = V("Day");
    // Text_Clime sets the length of this loop, and put_at drops day labels that do not exist.
    for (size_t i = 0; i < Text_Clime.size(); ++i) {
        put(Text_Clime[i], claim);
        put_at(Text_Day, i, day_label(day, i));
    }
    // Picks up the days beyond the last claim label. With 7 claims and 8 days, the first loop
    // writes days 0 to 6 and this one writes index 7 as "7+"; with as many claims as days it does
    // not run.
    for (size_t i = Text_Clime.size(); i < Text_Day.size(); ++i)
        put(Text_Day[i], day_label(day, i));

    put(Text_Langu, V("Language"));
    put(Text_Audio, V("Audio"));
    // The leading "f " is the same in every language; only the word after it comes from the
    // document.
    put(Text_Connect, "f " + V("Connect"));
    put(Text_Help, V("Help"));
    put(Text_Abt, V("About"));
    put(Text_Credtis, V("Credits"));
    put_all(Text_Back, V("Back"));
    put(Text_Mute, V("Mute"));
    put(Text_Sound, V("Sound"));
    put(Text_Music, V("Music"));
    // One label holds five lines in a fixed order. A missing text leaves its line blank without
    // moving the others up, and "Sound" is the same key that fills Text_Sound.
    put(Text_Credits, V("GameDeveloper") + "\n" + V("GameDesigner") + "\n" + V("Sound") + "\n" +
                          V("Testing") + "\n" + V("Video"));

    put(Text_TtlOpt, V("Options"));
    put(Text_TtlLangu, V("Language"));
    put(Text_TtlAudio, V("Audio"));
    put(Text_TtlHelp, V("Help"));
    put(Text_TtlStore, V("Store"));
    put(Text_TtlAbt, V("About"));
    put(Text_TtlCredits, V("Credits"));
    put(Text_GShop, V("GShop"));
    put(Text_TtlGshop, V("GShop"));
    put(Text_TtlMode, V("Mode"));
    put(Text_Base, V("Base"));
    // The key has to match the attribute in the document letter for letter; a mismatch raises no
    // error and just gives an empty label.
    put(Text_Missions, V("Misssions"));
    put_all(Text_Events, V("Events"));

    // These texts go into several titles below, so each is looked up once and reused.
    const std::string campaign = V("Campaign");
    const std::string missions = V("Misssions");
    const std::string base = V("Base");
    const std::string complete = V("Complete");
    const std::string unlock = V("TUnCampaign");
    const std::string scamp = V("SCampUC");
    const std::string story = V("Story");
    // The arrays hold references to the labels, not the labels themselves, so writing through them
    // changes the ones on screen. They let one loop serve fields that are numbered by name.
    const TextRef base_titles[] = {Text_TtlBCamp1, Text_TtlBCamp2, Text_TtlBCamp3};
    const TextRef camps[] = {Text_Camp1, Text_Camp2, Text_Camp3};
    const TextRef sm_titles[] = {Text_TtlSMCamp1, Text_TtlSMCamp2, Text_TtlSMCamp3};
    const TextRef am_titles[] = {Text_TtlAMCamp1, Text_TtlAMCamp2, Text_TtlAMCamp3};
    const TextRef story_titles[] = {Text_TtlSMMCamp1, Text_TtlSMMCamp2, Text_TtlSMMCamp3};
    const std::string sm = V("SM");
    const std::string am = V("AM");
    // n is the number shown and i the array slot. For n = 2, with the texts "Campaign", "Base" and
    // "Missions", slot 1 of base_titles reads "Campaign 2", a line break and "Base Missions".
    for (int n = 1; n <= 3; ++n) {
        const std::string num = " " + std::to_string(n);
        const size_t i = static_cast<size_t>(n - 1);
        put(base_titles[i], campaign + num + "\n" + base + " " + missions);
        put(camps[i], campaign + num);
        put(sm_titles[i], campaign + num + "\n" + sm);
        put(am_titles[i], campaign + num + "\n" + am);
        put(story_titles[i], campaign + num + "\n" + story + " " + missions);
    }
    // The first line names the campaign to finish and the second the one it opens, so the numbers
    // differ by one: 1 opens 2 here, 2 opens 3 below. The order of the words is fixed for every
    // language.
    put(Text_BCamp2ULC, complete + " " + campaign + " 1 " + missions + "\n" + unlock + " 2");
    put(Text_BCamp3ULC, complete + " " + campaign + " 2 " + missions + "\n" + unlock + " 3");
    // Here a single text covers the whole first line, with just the number added after it.
    put(SCamp2ULC, scamp + " 1\n" + unlock + " 2");
    put(SCamp3ULC, scamp + " 2\n" + unlock + " 3");

    put_all(Text_Sniper, V("Sniper"));
    put_all(Text_Story, story);
    put_all(Text_Assault, V("Assault"));
    put_all(Text_Snipers, V("Snipers"));
    put_all(Text_Assaults, V("Assaults"));

    // Pointers keep the lists from being copied, and each is paired with the prefix of its keys.
    const std::pair<const Texts*, const char*> names[] = {{&BaseMsnNames, "BMNames"},
                                                          {&SnipMsnNames, "SMNames"},
                                                          {&AssaMsnNames, "AMNames"},
                                                          {&StryMsnNames, "SMMNames"}};
    // Keys count from 1 and list slots from 0, so "BMNames1" goes to slot 0 and "BMNames15" to
    // slot 14. All fifteen keys are read even for a shorter list, where put_at drops the surplus;
    // slots from 15 on are not touched.
    for (const auto& [list, prefix] : names)
        for (size_t n = 1; n <= 15; ++n)
            put_at(*list, n - 1, xml.getTxtFromXml(prefix + std::to_string(n)));

    // These four are kept as strings and change no label by themselves, so code that shows them
    // has to read them again after a language change.
    Text_Buy = V("Buy");
    Text_Equip = V("Equip");
    Text_Equiped = V("Equiped");
    Locked = V("Locked");

    const std::string fire_rate = V("FireRate");
    const std::string reload = V("ReloadSpeed");
    const std::string stability = V("Stability");
    const std::string suppression = V("Suppression");
    // The length of Text_FR decides how many rows are written. The other three lists may be
    // shorter, but entries they have beyond that length keep their text.
    for (size_t i = 0; i < Text_FR.size(); ++i) {
        put(Text_FR[i], fire_rate);
        put_at(Text_RS, i, reload);
        put_at(Text_SB, i, stability);
        put_at(Text_SPR, i, suppression);
    }

    const std::string event = V("Event");
    // Numbered from 1 without an upper limit, unlike the day labels: slot 9 gets the number 10.
    for (size_t i = 0; i < EvenM.size(); ++i)
        put(EvenM[i], event + " " + std::to_string(i + 1));
    // Uses the Locked string filled above, so it has to stay after that assignment, or the labels
    // would show the previous language.
    put_all(Text_Locked, Locked);
}
