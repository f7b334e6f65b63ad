// The window's SDL events as engine input: flipped positions, fingers, keys, and what is dropped.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backends/sdl_gl/sdl_input_source.hpp"
#include "engine/input/gamepad.hpp"
#include "engine/input/input.hpp"
#include "support/engine_fixture.hpp"

namespace tf {
namespace {

using T = InputEvent::Type;

// These helpers build SDL events by hand, so most tests need neither a window nor a device.
// Positions are SDL's, in pixels from the top left. The tests pass the events to
// SdlInputSource::handle, which queues engine events, and collect them with drain. A which of 0
// stands for an ordinary mouse.
SDL_Event motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y, e.motion.which = which;
    return e;
}
SDL_Event button(Uint32 type, Uint8 b, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = b, e.button.x = x, e.button.y = y, e.button.which = which;
    return e;
}
// Unlike the mouse, a finger's x and y are fractions of the window from 0 to 1, with y still
// counted from the top. The default device differs from SDL_MOUSE_TOUCHID, so the event counts as
// a real touch.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device, e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Takes over what the source has queued since the last poll and leaves it empty. Tests also call
// it to throw away events they do not want to look at.
std::vector<InputEvent> drain(SdlInputSource& s) {
    InputFrame f;
    s.poll(f);
    return f.events;
}

TEST(SdlInputSource, PointerPositionsCountFromTheBottomLeft) {
    SdlInputSource s(1280, 720);
    s.handle(motion(10, 0));
    s.handle(motion(0, 719));
    s.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 20));
    auto ev = drain(s);
    // Each motion gives one event and the press gives two, a move and then the button.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, T::MouseMove);
    EXPECT_EQ(ev[0].position.x, 10);
    EXPECT_EQ(ev[0].position.y, 719); // the top row
    EXPECT_EQ(ev[1].position.y, 0);   // the bottom row
    // A press moves the pointer to where it happened first.
    EXPECT_EQ(ev[2].type, T::MouseMove);
    // The flip is height - 1 - y: 720 - 1 - 20 = 699.
    EXPECT_EQ(ev[2].position.y, 699);
    EXPECT_EQ(ev[3].type, T::MouseDown);
    EXPECT_EQ(ev[3].code, 1);
    EXPECT_TRUE(drain(s).empty()); // each event is handed over once
}

TEST(SdlInputSource, ButtonsAndTheWheelMapToTheEngines) {
    SdlInputSource s(640, 480);
    struct Case {
        Uint8 sdl;
        int engine;
    } cases[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}, {SDL_BUTTON_X1, 3}};
    // The numbers differ beyond an offset of one: SDL counts left, middle, right, while the engine
    // has right as 1 and middle as 2.
    for (const Case& c : cases) {
        s.handle(button(SDL_MOUSEBUTTONUP, c.sdl, 0, 0));
        auto ev = drain(s);
        // The move comes before the button even when the pointer already is at that place, as it
        // is from the second case on.
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[1].type, T::MouseUp);
        EXPECT_EQ(ev[1].code, c.engine);
    }
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseX = 0.5f, w.wheel.preciseY = 2;
    // Flipped means SDL reports the amounts with the opposite sign, so they are negated: 0.5
    // becomes -0.5 and 2 becomes -2. The fraction must survive, so the precise fields count.
    w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    s.handle(w);
    auto ev = drain(s);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].type, T::Scroll);
    EXPECT_EQ(ev[0].position.x, -0.5f);
    EXPECT_EQ(ev[0].position.y, -2);
}

// SDL can mirror touches as mouse events and the mouse as touches. If the copies were let through,
// one tap or click would be seen twice.
TEST(SdlInputSource, MouseMadeFromTouchesAndTouchesMadeFromTheMouseAreDropped) {
    SdlInputSource s(640, 480);
    s.handle(motion(5, 5, SDL_TOUCH_MOUSEID));
    s.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID));
    s.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_TRUE(drain(s).empty());
}

TEST(SdlInputSource, FingersBecomePixelsAndGetTheLowestFreeId) {
    SdlInputSource s(1280, 720);
    s.handle(finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f));
    s.handle(finger(SDL_FINGERDOWN, 901, 1.0f, 1.0f));
    s.handle(finger(SDL_FINGERMOTION, 900, 0.25f, 0.5f));
    s.handle(finger(SDL_FINGERUP, 900, 0.25f, 0.5f));
    // Finger 901 still holds id 1, and 900 has been lifted, so the lowest free id is 0.
    s.handle(finger(SDL_FINGERDOWN, 902, 0, 0));
    s.handle(finger(SDL_FINGERMOTION, 777, 0, 0)); // never went down here
    auto ev = drain(s);
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].type, T::TouchBegin);
    EXPECT_EQ(ev[0].code, 0);
    EXPECT_EQ(ev[0].position.x, 640);
    // A finger's height is 720 - 0.25 * 720 = 540, without the extra 1 that a mouse position
    // loses.
    EXPECT_EQ(ev[0].position.y, 540);
    EXPECT_EQ(ev[1].code, 1);
    // 1.0 * 1280 would be 1280, one past the last column, so it is held to 1279.
    EXPECT_EQ(ev[1].position.x, 1279); // the far corner stays on the screen
    EXPECT_EQ(ev[1].position.y, 0);
    EXPECT_EQ(ev[2].type, T::TouchMove);
    EXPECT_EQ(ev[2].code, 0);
    EXPECT_EQ(ev[2].position.x, 320);
    EXPECT_EQ(ev[2].position.y, 360);
    EXPECT_EQ(ev[3].type, T::TouchEnd);
    EXPECT_EQ(ev[3].code, 0);
    EXPECT_EQ(ev[4].type, T::TouchBegin);
    EXPECT_EQ(ev[4].code, 0); // id 0 was free again
    // The same limit at the top: 720 - 0 is held to 719.
    EXPECT_EQ(ev[4].position.y, 719);
}

TEST(SdlInputSource, KeysGoByTheEnginesNamesWithoutRepeats) {
    // Two SDL keys may share one engine name, as the escape and the Android back key do, but the
    // return key and the keypad's enter stay apart.
    struct Case {
        SDL_Keycode sym;
        const char* name;
    } cases[] = {
        {SDLK_a, "a"},
        {SDLK_z, "z"},
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_SPACE, "space"},
        {SDLK_RETURN, "return"},
        {SDLK_KP_ENTER, "enter"},
        {SDLK_ESCAPE, "escape"},
        {SDLK_AC_BACK, "escape"},
        {SDLK_LSHIFT, "left shift"},
        {SDLK_RGUI, "right cmd"},
        {SDLK_PAGEUP, "page up"},
        {SDLK_F12, "f12"},
        {SDLK_KP_0, "[0]"},
        {SDLK_KP_9, "[9]"},
        {SDLK_KP_PERIOD, "[.]"},
        {SDLK_BACKSLASH, "\\"},
        {SDLK_BACKQUOTE, "`"},
        {SDLK_UP, "up"},
        {SDLK_CAPSLOCK, "caps lock"},
    };
    SdlInputSource s(640, 480);
    for (const Case& c : cases) {
        EXPECT_EQ(engine_key_name(c.sym), c.name);
        // The name is the link between both sides: the SDL key gives a name, the name gives a
        // code, and the event must carry that code.
        auto code = key_code(c.name);
        ASSERT_TRUE(code) << c.name;
        s.handle(key(SDL_KEYDOWN, c.sym));
        s.handle(key(SDL_KEYDOWN, c.sym, true));
        s.handle(key(SDL_KEYUP, c.sym));
        auto ev = drain(s);
        // Three events went in; the repeated press is dropped, which leaves one down and one up.
        ASSERT_EQ(ev.size(), 2u) << c.name;
        EXPECT_EQ(ev[0].type, T::KeyDown);
        EXPECT_EQ(ev[0].code, *code);
        EXPECT_EQ(ev[1].type, T::KeyUp);
    }
    s.handle(key(SDL_KEYDOWN, SDLK_F24)); // no such key in the game
    EXPECT_TRUE(drain(s).empty());
}

class SdlInputInEngine : public test::EngineTest {};

TEST_F(SdlInputInEngine, AResizedWindowResizesTheScreenAndFlipsByItsNewHeight) {
    auto owned = std::make_unique<SdlInputSource>(1280, 720);
    // The engine's input takes ownership in the next line, so the test keeps a plain pointer to go
    // on feeding events. It must not outlive the source.
    SdlInputSource* s = owned.get();
    input(*engine).set_device_source(std::move(owned));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 800, e.window.data2 = 600;
    // The resize has to be handled before the pointer events, since they are flipped by the height
    // known at that moment.
    s->handle(e);
    s->handle(motion(30, 100));
    s->handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 100));
    step(1);
    EXPECT_EQ(input(*engine).screen_width(), 800);
    EXPECT_EQ(input(*engine).screen_height(), 600);
    // 600 - 1 - 100 = 499; the old height would have given 619.
    EXPECT_EQ(input(*engine).mouse_position().y, 499);
    EXPECT_TRUE(input(*engine).get_mouse_button_down(0));
}

TEST(SdlInputSource, ACapturedPointerReportsMovementAndStaysAtTheCentre) {
    SdlInputSource s(1280, 720);
    s.set_captured(true);
    SDL_Event m = motion(900, 100);
    // While captured, these relative amounts are what counts; the absolute 900, 100 must not
    // appear in any event.
    m.motion.xrel = 12, m.motion.yrel = -5;
    s.handle(m);
    s.handle(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 900, 100));
    auto ev = drain(s);
    // Capturing, the movement and the press give one event each. An uncaptured press would add a
    // move.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, T::MouseMove) << "capturing puts the pointer at the centre";
    EXPECT_EQ(ev[0].position.x, 640);
    EXPECT_EQ(ev[1].type, T::MouseMotion);
    EXPECT_EQ(ev[1].position.x, 12);
    EXPECT_EQ(ev[1].position.y, 5) << "SDL's up is negative, the engine's positive";
    EXPECT_EQ(ev[2].type, T::MouseDown) << "no jump to where the hidden cursor is";
}

// A virtual game controller through SDL's own event queue (no display needed).
TEST(SdlInputSource, AVirtualGamepadBecomesPadEvents) {
    // Each successful init is counted by SDL and needs its own quit, which is why the exits below
    // call SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GTEST_SKIP() << "this SDL has no virtual joysticks: " << SDL_GetError();
    }
    {
        // The enclosing block ends the source's life before the joystick is detached and the
        // subsystem is shut down.
        SdlInputSource s(1280, 720);
        ASSERT_TRUE(s.open_gamepads());
        // Here the events come from SDL's real queue instead of the helpers above.
        auto pump = [&] {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                s.handle(e);
        };
        // Lets the source see the events that attaching the joystick has queued, before it is
        // asked whether a gamepad is connected.
        pump();
        if (!s.gamepad_connected()) {
            SDL_JoystickDetachVirtual(index);
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            GTEST_SKIP() << "SDL gives the virtual joystick no controller mapping";
        }
        // Throws away what connecting has produced, so the loop below sees just the input set
        // next.
        drain(s);
        // SDL finds a joystick by instance id only once it has been opened, so a non-null result
        // also shows that the source opened it.
        SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(j, nullptr);
        SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_START, 1);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
        // Values set on a virtual joystick turn into queued events at the next update, so this has
        // to come before pump.
        SDL_JoystickUpdate();
        pump();
        bool start = false;
        // Neither start value equals the one expected, so an event that never arrives fails the
        // test.
        float trigger = -1, stick = 0;
        for (const InputEvent& e : drain(s)) {
            if (e.type == T::PadButtonDown && e.code == int(GamepadButton::Start)) start = true;
            if (e.type == T::PadAxis && e.code == int(GamepadAxis::RightTrigger)) trigger = e.position.x;
            if (e.type == T::PadAxis && e.code == int(GamepadAxis::RightX)) stick = e.position.x;
        }
        EXPECT_TRUE(start);
        EXPECT_FLOAT_EQ(trigger, 1);
        // -32768 / 32767 is about -1.00003, which has to be cut to -1.
        EXPECT_FLOAT_EQ(stick, -1) << "held to the range";
    }
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
} // namespace tf
