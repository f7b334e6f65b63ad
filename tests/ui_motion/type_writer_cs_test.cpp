// Typewriter text: letter timing, a second typing taking over, empty words, whole UTF-8 letters.
#include "ui_motion/type_writer_cs.hpp"

#include "engine/schedule/routine_scheduler.hpp"
#include "engine/ui/text.hpp"
#include "support/engine_fixture.hpp"

using tf::test::EngineTest;

namespace {

class TypeWriterTest : public EngineTest {
protected:
    TypeWriterTest() {
        // 0.025 is a quarter of 0.1 in binary too, so four frames land exactly on each letter.
        dt = 0.025;
        auto& panel = tf::GameObject::create("Objective");
        label = tf::GameObject::create("Label", &panel.transform()).add_component<tf::Text>();
        label->text = "placeholder";
        writer = panel.add_component<TypeWriter_CS>();
        writer->LetterToLetterDelay = 0.1f;
        writer->Text_Show = label;
    }
    size_t routines() { return engine->routines().count(); }

    tf::Text* label = nullptr;
    TypeWriter_CS* writer = nullptr;
};

TEST_F(TypeWriterTest, OneLetterPerDelayAfterAFirstDelay) {
    EXPECT_EQ(TypeWriter_CS::myScript.get(), writer);
    writer->Word = "Hunt";
    writer->StartTyping();
    // frame (time = frame * 0.025) -> label text, routines still running
    struct Row {
        int frame;
        const char* shown;
        size_t running;
    };
    const Row rows[] = {
        {1, "placeholder", 1}, {3, "placeholder", 1}, {4, "H", 1},     {7, "H", 1},
        {8, "Hu", 1},          {12, "Hun", 1},        {15, "Hun", 1},  {16, "Hunt", 1},
        {19, "Hunt", 1},       {20, "Hunt", 0},       {40, "Hunt", 0},
    };
    int frame = 0;
    for (const Row& r : rows) {
        step(r.frame - frame);
        frame = r.frame;
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        EXPECT_EQ(label->text, r.shown);
        EXPECT_EQ(routines(), r.running);
    }
    EXPECT_EQ(writer->CurrentWord, "Hunt");
}

TEST_F(TypeWriterTest, NewTypingEndsTheOldOneAtItsNextLetterAndAppends) {
    writer->Word = "Hunt";
    writer->StartTyping();
    step(8); // t = 0.2: "Hu"
    ASSERT_EQ(label->text, "Hu");
    writer->Word = "Go";
    writer->StartTyping(); // first letter at 0.3, when the old routine would type its "n"
    EXPECT_EQ(routines(), 2u);
    step(3); // t = 0.275
    EXPECT_EQ(label->text, "Hu");
    step(1); // t = 0.3: the old one sees the new word and ends; the new one types
    EXPECT_EQ(label->text, "HuG");
    EXPECT_EQ(routines(), 1u);
    step(4); // t = 0.4
    EXPECT_EQ(label->text, "HuGo");
    step(4); // t = 0.5
    EXPECT_EQ(routines(), 0u);
    EXPECT_EQ(writer->CurrentWord, "HuGo");
}

TEST_F(TypeWriterTest, EmptyWordShowsNothingAndEndsAfterTheFirstWait) {
    writer->StartTyping();
    step(3);
    EXPECT_EQ(routines(), 1u);
    step(1); // t = 0.1
    EXPECT_EQ(routines(), 0u);
    EXPECT_EQ(label->text, "placeholder");
    EXPECT_EQ(writer->CurrentWord, "");
}

TEST_F(TypeWriterTest, TranslatedTextAppearsWholeLettersAtATime) {
    writer->Word = "T\xC3\xBCr!"; // "Tür!": the ü is two bytes
    writer->StartTyping();
    const char* expected[] = {"T", "T\xC3\xBC", "T\xC3\xBCr", "T\xC3\xBCr!"};
    for (const char* e : expected) {
        step(4);
        EXPECT_EQ(label->text, e);
    }
}

TEST_F(TypeWriterTest, StartedByNameFromTheScene) {
    const tf::ClassInfo& info = writer->class_info();
    ASSERT_TRUE(info.find_field("LetterToLetterDelay")->set(writer, "0.05"));
    ASSERT_TRUE(info.find_field("Word")->set(writer, "Go"));
    const tf::Operation* start = info.find_operation("StartTyping");
    ASSERT_NE(start, nullptr);
    start->call(writer, {});
    step(2); // t = 0.05
    EXPECT_EQ(label->text, "G");
    EXPECT_EQ(info.find_field("CurrentWord")->get(writer), "G");
    step(2);
    EXPECT_EQ(label->text, "Go");
}

TEST_F(TypeWriterTest, DestroyedPanelStopsTheTyping) {
    writer->Word = "Hunt";
    writer->StartTyping();
    step(4);
    tf::GameObject::destroy(writer->game_object());
    step(1);
    EXPECT_EQ(TypeWriter_CS::myScript.get(), nullptr);
    step(20);
    EXPECT_EQ(routines(), 0u);
}

} // namespace
