// The game configuration document as downloaded: parsed, then read into ReadXML's fields.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/xml.hpp"
#include "engine/scene/game_object.hpp"
#include "fuzz_engine.hpp"
#include "services/read_xml.hpp"

// Parses the input into the static ReadXML::xmlDoc, then has one reader, created on the first call
// and kept for later ones, load its fields from it. Refused text returns before the reader runs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::fuzz::engine();
    static ReadXML* reader = tf::GameObject::create("AdsObject").add_component<ReadXML>();
    try {
        ReadXML::xmlDoc = tf::XmlDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const tf::XmlError&) {
        return 0;
    }
    reader->ReadGameRelatedVariables();
    return 0;
}
