/*
 * Flattens the canvases' object trees into one list of graphics and reuses it until something it
 * was built from differs. A read first replays the recorded walk against the live tree
 * (is_current); on a mismatch, rebuild collects the root canvases, orders them, lets Builder walk
 * each one and sorts the result. Builder::visit and subtree_is_current must take the same path
 * through the tree, because node records are matched by position. Root records index into keys_
 * and node records into watches_, so these arrays are cleared and refilled together.
 */
#include "engine/ui/ui_draw_list.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/input/input.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_layout.hpp"

namespace tf {

namespace {

// What the CanvasGroups met so far add up to. It is passed down by value, so a group affects its
// own object and descendants but not its siblings.
struct GroupState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
};

float flag(bool b) {
    return b ? 1.0f : 0.0f;
}

/// Whole numbers kept bit for bit, as `same` compares them.
float bits(int v) {
    return std::bit_cast<float>(v);
}

// Packs the settings into eight floats so that one comparison serves every kind of record. A
// setting that starts to affect layout or order belongs here too, or a plain write to it goes
// unnoticed.
std::array<float, 8> settings_of(const Canvas& c) {
    return {flag(c.enabled()),        flag(c.override_sorting),
            bits(c.sort_order),       bits(static_cast<int>(c.scale_mode)),
            c.reference_resolution.x, c.reference_resolution.y,
            c.match_width_or_height,  c.constant_scale_factor};
}

// The three places left over are zero in both arrays and so compare equal.
std::array<float, 8> settings_of(const CanvasGroup& g) {
    return {flag(g.enabled()), g.alpha, flag(g.interactable), flag(g.blocks_raycasts),
            flag(g.ignore_parent_groups)};
}

// Local position and scale are left out because the transform's version already covers them.
std::array<float, 8> settings_of(const RectTransform& r) {
    return {r.anchor_min.x, r.anchor_min.y, r.anchor_max.x, r.anchor_max.y,
            r.pivot.x,      r.pivot.y,      r.size_delta.x, r.size_delta.y};
}

/// Bit for bit: any write that changes a value counts (a vector's == is approximate).
bool same(const std::array<float, 8>& a, const std::array<float, 8>& b) {
    // A NaN with unchanged bits equals itself here, so it does not force a rebuild at every read;
    // 0 and -0 differ, which costs one extra rebuild.
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

const ClassInfo& canvas_info() {
    static const ClassInfo& info = Canvas::static_class_info();
    return info;
}

/// Sibling indices from below the hierarchy root down to `t`, appended to `out`.
void append_sibling_path(const Transform& t, std::vector<int>& out) {
    const size_t first = out.size();
    // Climbing yields the deepest index first, so the part appended here is reversed afterwards.
    // An object at index 2 under a parent at index 0 below the root pushes 2, 0 and ends as 0, 2.
    // A root object adds nothing.
    for (const Transform* n = &t; n->parent(); n = n->parent())
        out.push_back(n->sibling_index());
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

const Transform& top_of(const Transform& t) {
    const Transform* n = &t;
    while (n->parent())
        n = n->parent();
    return *n;
}

} // namespace

/// Walks a root canvas's tree into the kept list, recording what it read.
struct UiDrawList::Builder {
    UiDrawList& list;

    // `frame` is already laid out for `t`, while `sort` and `groups` are what its parent hands
    // down. The object's own components are settled first, and only then are the results passed on
    // to the children.
    void visit(Transform& t, const UiFrame& frame, int sort, GroupState groups, bool is_root) {
        // One pass over the components, comparing class information rather than casting: this walk
        // runs for every element whenever the UI changed.
        static const ClassInfo& group_info = CanvasGroup::static_class_info();
        static const ClassInfo& graphic_info = Graphic::static_class_info();
        static const ClassInfo& rect_info = RectTransform::static_class_info();
        GameObject& go = t.game_object();
        std::vector<UiDrawItem>& out = list.list_;
        const size_t node_at = list.nodes_.size();
        NodeRecord node;
        node.transform = &t;
        node.version = t.version();
        node.child_count = static_cast<uint32_t>(t.children().size());
        node.component_count = static_cast<uint32_t>(go.components().size());
        node.watch_begin = static_cast<uint32_t>(list.watches_.size());
        // Pushed before any child is visited, so records lie parent first, the order in which
        // subtree_is_current reads them.
        list.nodes_.push_back(node);
        auto finish = [&](bool walked) {
            NodeRecord& n = list.nodes_[node_at];
            n.rect = node.rect;
            n.rect_settings = node.rect_settings;
            n.walked_children = walked;
            n.watch_end = static_cast<uint32_t>(list.watches_.size());
        };

        const size_t first = out.size();
        bool have_rect = false;
        Rect screen;
        for (const auto& comp : go.components()) {
            const ClassInfo& info = comp->class_info();
            if (info.is_a(graphic_info)) {
                // A disabled graphic leaves no trace in the records; enabling it shows up through
                // mark_changed.
                if (!comp->is_active_and_enabled()) continue;
                if (!have_rect) {
                    screen = frame.screen_rect();
                    have_rect = true;
                }
                out.push_back({static_cast<Graphic*>(comp.get()), screen, sort, 0, true, true});
            } else if (&info == &rect_info) {
                node.rect = static_cast<const RectTransform*>(comp.get());
                node.rect_settings = settings_of(*node.rect);
            } else if (info.is_a(group_info)) {
                auto* g = static_cast<CanvasGroup*>(comp.get());
                // Recorded before the enabled check, so that switching the flag later also fails
                // the comparison.
                list.watches_.push_back({g, false, settings_of(*g)});
                if (!g->enabled()) continue;
                // Drops everything inherited before this group's own values are applied. With
                // alpha 0.5 above and 0.8 here the result is 0.8, where it would otherwise be 0.4.
                if (g->ignore_parent_groups) groups = {};
                groups.alpha *= g->alpha;
                groups.blocks = groups.blocks && g->blocks_raycasts;
                groups.interactable = groups.interactable && g->interactable;
            } else if (!is_root && info.is_a(canvas_info())) {
                auto* c = static_cast<Canvas*>(comp.get());
                list.watches_.push_back({c, true, settings_of(*c)});
                if (!c->enabled()) {
                    // Graphics of this object that were already collected go too, since the canvas
                    // may come after them among the components. The children are not walked, and
                    // finish(false) tells the replay to skip them as well.
                    out.resize(first);
                    finish(false);
                    return;
                }
                if (c->override_sorting) sort = c->sort_order;
            }
        }
        // Must run before the children are visited: watch_end then closes over this object's own
        // watches, and theirs are appended after it.
        finish(true);
        // Groups and a nested canvas apply to every graphic of the object, whatever the order of its
        // components.
        for (size_t i = first; i < out.size(); ++i) {
            out[i].sort_order = sort;
            out[i].alpha = groups.alpha;
            out[i].blocks_raycasts = groups.blocks;
            out[i].interactable = groups.interactable;
        }
        // Inactive children get no record, and the replay leaves them out by the same test.
        for (Transform* child : t.children())
            if (child->game_object().active_in_hierarchy())
                visit(*child, UiLayout::child_frame(frame, *child), sort, groups, false);
    }
};

// The reference is to the kept list, which a later call may refill, so it should not be held
// across reads.
const std::vector<UiDrawItem>& UiDrawList::items(const std::vector<Ref<Canvas>>& canvases) {
    if (!is_current(canvases)) rebuild(canvases);
    return list_;
}

bool UiDrawList::is_current(const std::vector<Ref<Canvas>>& canvases) const {
    // The mark has to be tested first: roots_ and nodes_ hold plain pointers, and after
    // forget_objects they may point at freed objects.
    if (dirty_ || canvas_versions_.size() != canvases.size()) return false;
    for (size_t i = 0; i < canvases.size(); ++i) {
        const Canvas* c = canvases[i].get();
        if ((c ? c->transform().version() : 0) != canvas_versions_[i]) return false;
    }
    // Without a root the list is empty, and there is no canvas through which to reach the screen
    // size.
    if (roots_.empty()) return true;
    const Input& in = input(roots_.front().canvas->game_object().engine());
    if (in.screen_width() != screen_width_ || in.screen_height() != screen_height_) return false;
    for (const RootRecord& r : roots_) {
        if (!same(settings_of(*r.canvas), r.settings)) return false;
        // Objects above a root canvas are not walked, so a re-sorting among them is caught by
        // comparing the sibling path.
        key_scratch_.clear();
        append_sibling_path(r.canvas->transform(), key_scratch_);
        if (!std::equal(key_scratch_.begin(), key_scratch_.end(), keys_.begin() + r.key_begin,
                        keys_.begin() + r.key_end))
            return false;
    }
    // Runs on across all roots, because nodes_ holds their walks one after another in the order of
    // roots_.
    size_t node = 0;
    for (const RootRecord& r : roots_)
        if (!subtree_is_current(r.canvas->transform(), node)) return false;
    // Records left over mean that the live walk is shorter than the recorded one.
    return node == nodes_.size();
}

bool UiDrawList::subtree_is_current(const Transform& t, size_t& node) const {
    if (node >= nodes_.size()) return false;
    const NodeRecord& n = nodes_[node++];
    if (n.transform != &t || n.version != t.version() || n.child_count != t.children().size() ||
        n.component_count != t.game_object().components().size())
        return false;
    if (n.rect && !same(settings_of(*n.rect), n.rect_settings)) return false;
    for (uint32_t i = n.watch_begin; i < n.watch_end; ++i) {
        const WatchRecord& w = watches_[i];
        const auto now = w.is_canvas ? settings_of(static_cast<const Canvas&>(*w.component))
                                     : settings_of(static_cast<const CanvasGroup&>(*w.component));
        if (!same(now, w.settings)) return false;
    }
    // There are no records for these children; descending would compare them with those of the
    // next object.
    if (!n.walked_children) return true;
    for (const Transform* child : t.children())
        if (child->game_object().active_in_hierarchy() && !subtree_is_current(*child, node)) return false;
    return true;
}

void UiDrawList::rebuild(const std::vector<Ref<Canvas>>& canvases) {
    // Cleared before the walk, so a mark made during the build survives until the next read.
    dirty_ = false;
    list_.clear();
    nodes_.clear();
    watches_.clear();
    keys_.clear();
    // Keeps the last build's roots for order_roots, which takes over their places where it can.
    std::swap(roots_, previous_roots_);
    roots_.clear();
    canvas_versions_.clear();
    for (const auto& ref : canvases) {
        Canvas* c = ref.get();
        // One entry for each registered canvas, drawn or not, as is_current compares them by
        // position.
        canvas_versions_.push_back(c ? c->transform().version() : 0);
        // Nested canvases are left out here because the walk from their root reaches them.
        if (!c || !c->is_active_and_enabled() || !c->is_root()) continue;
        RootRecord r;
        r.canvas = c;
        r.version = c->transform().version();
        r.settings = settings_of(*c);
        r.key_begin = static_cast<uint32_t>(keys_.size());
        append_sibling_path(c->transform(), keys_);
        r.key_end = static_cast<uint32_t>(keys_.size());
        roots_.push_back(r);
    }
    if (roots_.empty()) return;
    // Has to come before the walk, since graphics with equal sort orders keep the order in which
    // they were walked.
    order_roots();
    const Input& in = input(roots_.front().canvas->game_object().engine());
    screen_width_ = in.screen_width();
    screen_height_ = in.screen_height();

    Builder builder{*this};
    // The root canvas is not treated as nested: its sort order is passed in directly and its
    // settings are kept in the RootRecord.
    for (const RootRecord& r : roots_)
        builder.visit(r.canvas->transform(), UiLayout::canvas_frame(*r.canvas), r.canvas->sort_order, {},
                      true);

    // Stable by sort order: nested canvases that override sorting move their graphics there.
    auto by_sort = [](const UiDrawItem& a, const UiDrawItem& b) { return a.sort_order < b.sort_order; };
    if (std::is_sorted(list_.begin(), list_.end(), by_sort)) return;
    // Makes one pass over the list for each distinct order, which keeps equal items in walk order
    // and reuses the kept buffers. Items with orders 0, 5, 0, 2 give the distinct orders 0, 2, 5
    // and come out as 0, 0, 2, 5.
    std::vector<int>& orders = key_scratch_;
    orders.clear();
    for (const UiDrawItem& item : list_)
        orders.push_back(item.sort_order);
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    sort_scratch_.clear();
    for (int order : orders)
        for (const UiDrawItem& item : list_)
            if (item.sort_order == order) sort_scratch_.push_back(item);
    std::swap(list_, sort_scratch_);
}

void UiDrawList::order_roots() {
    // A single root keeps top_index 0 whatever its real place. A second canvas added later is not
    // among the previous roots and so brings on a full count.
    if (roots_.size() < 2) return;
    // Root objects keep their creation order, so places found before stay valid while every root
    // canvas is where it was (same transform version).
    bool known = true;
    for (RootRecord& r : roots_) {
        auto it = std::find_if(previous_roots_.begin(), previous_roots_.end(), [&](const RootRecord& p) {
            return p.canvas == r.canvas && p.version == r.version;
        });
        if (it == previous_roots_.end()) {
            known = false;
            break;
        }
        r.top_index = it->top_index;
    }
    // One unknown canvas is enough to count all places anew. Only objects without a parent advance
    // the index.
    if (!known) {
        int index = 0;
        for (GameObject* go : roots_.front().canvas->game_object().engine().objects()) {
            if (go->transform().parent()) continue;
            for (RootRecord& r : roots_)
                if (&top_of(r.canvas->transform()) == &go->transform()) r.top_index = index;
            ++index;
        }
    }
    // Canvases under the same top object are told apart by their sibling paths: 0, 2 comes before
    // 1.
    std::sort(roots_.begin(), roots_.end(), [this](const RootRecord& a, const RootRecord& b) {
        if (a.canvas->sort_order != b.canvas->sort_order) return a.canvas->sort_order < b.canvas->sort_order;
        if (a.top_index != b.top_index) return a.top_index < b.top_index;
        return std::lexicographical_compare(keys_.begin() + a.key_begin, keys_.begin() + a.key_end,
                                            keys_.begin() + b.key_begin, keys_.begin() + b.key_end);
    });
}

} // namespace tf
