// The XML language document: any text either parses or is refused; every language of a parsed
// one can be selected and its texts read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/xml.hpp"
#include "engine/scene/game_object.hpp"
#include "fuzz_engine.hpp"
#include "localization/language_setup.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::fuzz::engine();
    static languageSetup* setup = tf::GameObject::create("LanguageSetup").add_component<languageSetup>();
    try {
        languageSetup::xmlLangDoc =
            tf::XmlDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const tf::XmlError&) {
        return 0;
    }
    for (int i = 0; i < languageSetup::language_count; ++i) {
        setup->selectLanguage(static_cast<languageSetup::languages>(i));
        for (const char* key : {"play", "Play", "", "a b", "coins"})
            (void)setup->getTxtFromXml(key);
    }
    setup->setLanguage("German");
    return 0;
}
