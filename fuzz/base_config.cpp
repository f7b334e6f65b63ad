// The base configuration document as downloaded: parsed, then read into ReadXML's fields (menu
// ad, more-games offer, exit page). The engine runs a frame after each so the routines it starts
// go on and end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/xml.hpp"
#include "engine/scene/game_object.hpp"
#include "fuzz_engine.hpp"
#include "services/read_xml.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::Engine& engine = tf::fuzz::engine();
    static ReadXML* reader = tf::GameObject::create("AdsObject").add_component<ReadXML>();
    try {
        ReadXML::xmlBaseDoc = tf::XmlDocument::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const tf::XmlError&) {
        return 0;
    }
    reader->ReadDataToVariables();
    (void)reader->menu_ad_path();
    engine.step(1.0 / 60);
    return 0;
}
