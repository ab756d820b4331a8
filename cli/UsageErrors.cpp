#include "cli/UsageErrors.h"

#include <algorithm>

#include "cli/Console.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "-o/--output": an option's names as the help spells them.
std::string NamesOf(const CLI::Option& option) {
    std::string names = option.get_name(false, true);
    for (char& c : names)
        if (c == ',') c = '/';
    return names;
}

// Where the words stand that the parser did not take: before the command
// or in it, and before "--" (an option) or after it (a word like any other).
class Typed {
public:
    Typed(const std::vector<std::string>& words, const CLI::App* command) : words_(words) {
        if (command) command_ = Find(command->get_name(), 0);
        dashes_ = Find("--", command_ == kNowhere ? 0 : command_ + 1);
    }
    // The first place of word (the parser says which it did not take, not where).
    size_t Place(const std::string& word) const {
        const size_t at = Find(word, 0);
        return at == command_ ? Find(word, at + 1) : at;
    }
    bool InCommand(size_t place) const { return command_ != kNowhere && place > command_; }
    bool AnOption(const std::string& word, size_t place) const {
        return word.size() > 1 && word[0] == '-' && (place == kNowhere || place < dashes_);
    }

private:
    static constexpr size_t kNowhere = static_cast<size_t>(-1);
    size_t Find(const std::string& word, size_t from) const {
        for (size_t i = from; i < words_.size(); ++i)
            if (words_[i] == word) return i;
        return kNowhere;
    }
    const std::vector<std::string>& words_;
    size_t command_ = kNowhere;
    size_t dashes_ = kNowhere;
};

// "a, b and c"
std::string Listed(const std::vector<std::string>& names, const std::string& last) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " " + last + " " : ", ") + names[i];
    return text;
}

// "one archive at a time", or for a command of more words what it takes.
std::string OneTooMany(const CLI::App* command, const std::string& word) {
    std::vector<std::string> names;
    if (command)
        for (const CLI::Option* o : command->get_options())
            if (o->get_positional()) names.push_back(o->get_name());
    const std::string takes =
        names.size() > 1 ? Listed(names, "and") + " are all it takes" : "one archive at a time";
    return takes + "; " + ShownAsTyped(word) + " is one too many";
}

// The option of a name the parser gives without its dashes ("json", "q").
const CLI::Option* OptionNamed(const CLI::App& command, const std::string& name) {
    const CLI::Option* option = command.get_option_no_throw("--" + name);
    return option ? option : command.get_option_no_throw("-" + name);
}

// The flag of "-q=1", of which the parser leaves "-=1" for a word it did not take.
const CLI::Option* ShortFlagGivenAValue(const CLI::App& command, const std::string& left,
                                        const std::vector<std::string>& words) {
    if (left.rfind("-=", 0) != 0) return nullptr;
    for (const std::string& word : words)
        if (word.size() > left.size() && word[0] == '-' && word[1] != '-' &&
            EndsWith(word, left.substr(1)))
            return OptionNamed(command, word.substr(word.size() - left.size(), 1));
    return nullptr;
}

// The word the command did not take, in its words; empty when there is none.
// An unknown option is named first: the parser may have taken the word after
// it as the archive.
std::string NotTaken(CLI::App& app, CLI::App* command, const std::vector<std::string>& words) {
    const Typed typed(words, command);
    std::vector<std::string> left = app.remaining();
    if (command)
        for (const std::string& word : command->remaining()) left.push_back(word);
    left.erase(std::remove(left.begin(), left.end(), "--"), left.end());
    const auto prefixAt = [&](size_t place) {
        return typed.InCommand(place) ? command->get_name() + ": " : std::string();
    };
    for (const std::string& word : left) {
        const size_t place = typed.Place(word);
        if (!typed.AnOption(word, place)) continue;
        if (command)
            if (const CLI::Option* flag = ShortFlagGivenAValue(*command, word, words))
                return prefixAt(place) + NamesOf(*flag) + " takes no value";
        std::string text = prefixAt(place) + "unknown option " + ShownAsTyped(word);
        if (command && command->get_name() == "cat" && typed.InCommand(place))
            text += " (an entry name that begins with \"-\" goes after --)";
        return text;
    }
    if (!left.empty())
        return prefixAt(typed.Place(left.front())) + OneTooMany(command, left.front());
    return {};
}

}  // namespace

std::string UsageErrorText(CLI::App& app, const CLI::ParseError& error,
                           const std::vector<std::string>& words) {
    CLI::App* command = nullptr;
    for (CLI::App* given : app.get_subcommands()) command = given;
    const std::string prefix = command ? command->get_name() + ": " : "";
    const std::string help = std::string("; see ") + kProgramName +
                             (command ? " " + command->get_name() : "") + " --help";

    const std::string text = NotTaken(app, command, words);
    if (!text.empty()) return text + help;

    const std::string what = error.what();
    if (!command) {
        std::vector<std::string> commands;
        for (const CLI::App* c : app.get_subcommands([](CLI::App*) { return true; }))
            commands.push_back(c->get_name());
        return "a command is missing: " + Listed(commands, "or") + help;
    }
    const std::string required = " is required";  // "ARCHIVE is required", "--output is required"
    if (dynamic_cast<const CLI::RequiredError*>(&error) && EndsWith(what, required)) {
        const std::string name = what.substr(0, what.size() - required.size());
        const CLI::Option* option = command->get_option_no_throw(name);
        return prefix + (option ? NamesOf(*option) : name) + " is missing" + help;
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        // "--output: 1 required FOLDER missing"
        if (EndsWith(what, " missing"))
            if (const CLI::Option* option =
                    command->get_option_no_throw(what.substr(0, what.find(':'))))
                return prefix + NamesOf(*option) + " needs a value" + help;
        // "json was given a disallowed flag override": --json=abc
        const std::string override = " was given a disallowed flag override";
        if (EndsWith(what, override))
            if (const CLI::Option* option =
                    OptionNamed(*command, what.substr(0, what.size() - override.size())))
                return prefix + NamesOf(*option) + " takes no value" + help;
    }
    return prefix + what + help;
}
