#pragma once
// UiDrawList: every live graphic of the canvases in drawing order, kept between reads.
//
//   items(canvases)   the list for these registered canvases, built again first when the UI changed
//   mark_changed()    the UI components call this (through mark_ui_changed) when a graphic, group,
//                     canvas or rectangle comes, goes, is enabled or disabled, and the event system
//                     when a canvas registers (forget_objects when one leaves or an object is freed)
//
// Besides the marks, every read compares what the list was built from: each object's transform
// version (moves, scaling, re-parenting), its children in order (re-sorting, objects added or
// activated), its component count and RectTransform settings, the Canvas and CanvasGroup settings,
// the root canvases' hierarchy places and the screen size. So plain field writes and moves show at
// the next read, and a steady frame rebuilds and allocates nothing.
//
// Order: root canvases by sort order, then hierarchy order; within a canvas depth first (a later
// sibling or a child draws over); then stable by sort order (nested canvases that override sorting).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/rect.hpp"
#include "engine/scene/object.hpp"

namespace tf {

class Canvas;
class Component;
class Graphic;
class RectTransform;
class Transform;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    Rect screen_rect{};
    int sort_order = 0;
    float alpha = 1;             ///< product of the CanvasGroup alphas above it
    bool blocks_raycasts = true; ///< every CanvasGroup above lets it catch the pointer
    bool interactable = true;    ///< every CanvasGroup above allows interaction
};

class UiDrawList {
public:
    const std::vector<UiDrawItem>& items(const std::vector<Ref<Canvas>>& canvases);
    void mark_changed() { dirty_ = true; }
    /// A canvas left or an object is about to be freed: besides the mark, nothing from earlier
    /// builds is trusted again (an address may come back as another object).
    void forget_objects() {
        dirty_ = true;
        previous_roots_.clear();
    }

private:
    /// One object the build walked.
    struct NodeRecord {
        const Transform* transform = nullptr;
        uint64_t version = 0;
        uint32_t child_count = 0;
        uint32_t component_count = 0;
        bool walked_children = true; ///< false below a disabled nested canvas
        const RectTransform* rect = nullptr;
        std::array<float, 8> rect_settings{}; ///< anchors, pivot, size_delta
        uint32_t watch_begin = 0, watch_end = 0;
    };
    /// The settings of a Canvas or CanvasGroup that the build read.
    struct WatchRecord {
        const Component* component = nullptr;
        bool is_canvas = false; ///< else a CanvasGroup
        std::array<float, 8> settings{};
    };
    struct RootRecord {
        Canvas* canvas = nullptr;
        uint64_t version = 0;
        std::array<float, 8> settings{};
        int top_index = 0;                   ///< place of its topmost ancestor among the root objects
        uint32_t key_begin = 0, key_end = 0; ///< sibling indices from below the top down to it
    };
    struct Builder;

    bool is_current(const std::vector<Ref<Canvas>>& canvases) const;
    bool subtree_is_current(const Transform& t, size_t& node) const;
    void rebuild(const std::vector<Ref<Canvas>>& canvases);
    void order_roots();

    bool dirty_ = true;
    std::vector<UiDrawItem> list_;
    std::vector<UiDrawItem> sort_scratch_;
    std::vector<NodeRecord> nodes_;
    std::vector<WatchRecord> watches_;
    std::vector<RootRecord> roots_, previous_roots_;
    std::vector<int> keys_;
    mutable std::vector<int> key_scratch_;
    std::vector<uint64_t> canvas_versions_; ///< of every registered canvas, in order
    int screen_width_ = -1, screen_height_ = -1;
};

} // namespace tf
