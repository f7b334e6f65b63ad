/*
 * Lists the text component's data members under the names the class registry knows them by, and
 * names the alignment values in the order they are declared.
 */
#include "engine/render/text_mesh.hpp"

TF_ENUM_NAMES(tf::TextLineAlignment, "Left", "Center", "Right");

namespace tf {

TF_REGISTER(TextMesh) {
    r.field("text", &TextMesh::text);
    r.field("font", &TextMesh::font);
    r.field("font_size", &TextMesh::font_size);
    r.field("character_size", &TextMesh::character_size);
    r.field("line_spacing", &TextMesh::line_spacing);
    r.field("anchor", &TextMesh::anchor);
    r.field("alignment", &TextMesh::alignment);
    r.field("color", &TextMesh::color);
}

} // namespace tf
