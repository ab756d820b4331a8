#include "cli/UsageErrors.h"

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

// The word the command did not take, in its words; empty when there is none.
// An unknown option is named first: the parser may have taken the word after
// it as the archive.
std::string NotTaken(CLI::App& scope, const std::string& prefix) {
    const std::vector<std::string> words = scope.remaining();
    for (const std::string& word : words)
        if (word.size() > 1 && word[0] == '-') {
            std::string text = prefix + "unknown option " + ShownAsTyped(word);
            if (scope.get_name() == "cat")
                text += " (an entry name that begins with \"-\" goes after --)";
            return text;
        }
    if (!words.empty())
        return prefix + "one archive at a time; " + ShownAsTyped(words.front()) +
               " is one too many";
    return {};
}

}  // namespace

std::string UsageErrorText(CLI::App& app, const CLI::ParseError& error) {
    CLI::App* command = nullptr;
    for (CLI::App* given : app.get_subcommands()) command = given;
    const std::string prefix = command ? command->get_name() + ": " : "";
    const std::string help = std::string("; see ") + kProgramName +
                             (command ? " " + command->get_name() : "") + " --help";

    std::string text = NotTaken(app, "");
    if (text.empty() && command) text = NotTaken(*command, prefix);
    if (!text.empty()) return text + help;

    const std::string what = error.what();
    if (!command) return "a command is missing: list, extract, cat, test or info" + help;
    const std::string required = " is required";  // "ARCHIVE is required"
    if (dynamic_cast<const CLI::RequiredError*>(&error) && EndsWith(what, required))
        return prefix + what.substr(0, what.size() - required.size()) + " is missing" + help;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) && EndsWith(what, " missing")) {
        // "--output: 1 required FOLDER missing"
        const CLI::Option* option = command->get_option_no_throw(what.substr(0, what.find(':')));
        if (option) return prefix + NamesOf(*option) + " needs a value" + help;
    }
    return prefix + what + help;
}
