#pragma once
// TypeWriter_CS: spells a text out letter by letter into a UI text (the level objective panel).
//
//   myScript              the newest instance (set in awake; null once that object is gone)
//   LetterToLetterDelay   seconds before the first letter and after each letter
//   Word                  the text to spell; the caller sets it before StartTyping
//   CurrentWord           the letters shown so far; never cleared, so a second typing appends
//   Text_Show             the UI text the letters appear in
//   StartTyping()         starts the routine TypeWriterEffect(Word) by name
//   TypeWriterEffect(t)   the routine; it ends at its next letter once Word is no longer t
//   PushChar()            shows CurrentWord in Text_Show
//
// A letter is one UTF-8 character (a lead byte with its continuation bytes), so translated
// objectives never show half a character.

#include <string>

#include "engine/scene/component.hpp"
#include "engine/ui/text.hpp"

class TypeWriter_CS : public tf::Component {
    TF_COMPONENT(TypeWriter_CS, tf::Component)
public:
    void awake() override;

    /// Starts TypeWriterEffect(Word) as a coroutine by name (a running one is not stopped).
    void StartTyping();
    /// Shows CurrentWord in Text_Show.
    void PushChar();
    /// Waits the delay, then per letter of Word: ends if Word != text, else appends, shows, waits.
    tf::Routine TypeWriterEffect(std::string text);

    static tf::Ref<TypeWriter_CS> myScript;
    float LetterToLetterDelay = 0;
    std::string Word;
    std::string CurrentWord;
    tf::Ref<tf::Text> Text_Show;
};
