#include "ui_motion/type_writer_cs.hpp"

#include <cstddef>

tf::Ref<TypeWriter_CS> TypeWriter_CS::myScript;

namespace {
// Length of the UTF-8 character starting at s[i]: the lead byte and the continuation bytes after
// it. A stray continuation byte counts as a character of its own.
size_t letter_length(const std::string& s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}
} // namespace

void TypeWriter_CS::awake() {
    myScript = this;
}

void TypeWriter_CS::StartTyping() {
    start_coroutine("TypeWriterEffect", Word);
}

void TypeWriter_CS::PushChar() {
    Text_Show->text = CurrentWord;
}

tf::Routine TypeWriter_CS::TypeWriterEffect(std::string text) {
    co_await tf::Seconds{LetterToLetterDelay};
    const std::string letters = Word;
    for (size_t i = 0; i < letters.size();) {
        if (Word != text) co_return; // a newer typing has taken over
        size_t n = letter_length(letters, i);
        CurrentWord.append(letters, i, n);
        i += n;
        PushChar();
        co_await tf::Seconds{LetterToLetterDelay};
    }
}

TF_REGISTER(TypeWriter_CS) {
    r.op("StartTyping", &TypeWriter_CS::StartTyping);
    r.op("PushChar", &TypeWriter_CS::PushChar);
    r.op("TypeWriterEffect", &TypeWriter_CS::TypeWriterEffect);
    r.field("myScript", &TypeWriter_CS::myScript);
    r.field("LetterToLetterDelay", &TypeWriter_CS::LetterToLetterDelay);
    r.field("Word", &TypeWriter_CS::Word);
    r.field("CurrentWord", &TypeWriter_CS::CurrentWord);
    r.field("Text_Show", &TypeWriter_CS::Text_Show);
}
