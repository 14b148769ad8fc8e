/*
 * Turns the command line into a SampleCommand that carries one of three results: options to run
 * with, a request for the usage, or the text of a mistake. parseSampleCommand walks the arguments
 * once from left to right, filling a local SampleOptions and stopping at the first mistake. The
 * tables above it decide which names take a value and which words are valid for the environment
 * and the log level. Rules that involve several options are checked after the walk, so the order
 * of the options does not matter to them.
 */
#include "examples/sample/SampleOptions.h"

#include "api/ZLVParams.h"

#include <filesystem>
#include <map>
#include <set>

namespace {

const std::map<std::string, int32_t>& sampleEnvironments() {
    static const std::map<std::string, int32_t> environments = {{"dev", ZLVParams::kEnvironmentDevelopment},
                                                                {"qa", ZLVParams::kEnvironmentQA},
                                                                {"pre", ZLVParams::kEnvironmentPreProduction},
                                                                {"prod", ZLVParams::kEnvironmentProduction}};
    return environments;
}

const std::map<std::string, ZLVLoggerLevel>& sampleLogLevels() {
    static const std::map<std::string, ZLVLoggerLevel> levels = {{"verbose", ZLVLoggerLevel::Verbose},
                                                                 {"info", ZLVLoggerLevel::Info},
                                                                 {"warning", ZLVLoggerLevel::Warning},
                                                                 {"error", ZLVLoggerLevel::Error}};
    return levels;
}

// The options that take a value (the others are --help, -h and --real-time).
const std::set<std::string>& sampleValueOptions() {
    // Being listed here only makes a name known and makes it consume the next argument. The value
    // is stored by parseSampleCommand, so a name added here without a place there is answered with
    // "unknown value of".
    static const std::set<std::string> options = {"--files",       "--resources", "--base-url", "--client",
                                                  "--environment", "--language",  "--proxy",    "--log-level",
                                                  "--seconds",     "--search",    "--route",    "--to"};
    return options;
}

// Leaves `options` empty, so a mistake never comes with options to run.
SampleCommand sampleMistake(std::string text) {
    SampleCommand command;
    command.error = std::move(text);
    return command;
}

} // namespace

std::string sampleUsage() {
    return "usage: zelvor_sample [--real-time]\n"
           "       zelvor_sample [--files DIR] [--resources DIR] [--base-url URL] [--client ID]\n"
           "                     [--environment dev|qa|pre|prod] [--language CODE] [--proxy URL]\n"
           "                     [--log-level verbose|info|warning|error] [--seconds N]\n"
           "       zelvor_sample --search QUERY [--resources DIR]\n"
           "       zelvor_sample --route FROM --to TO [--resources DIR]\n"
           "The login credential is read from the environment variable ZELVOR_CLIENT_SECRET.\n"
           "Without --base-url the development backend serves the sample mall in-process. Without arguments\n"
           "(or with --real-time alone) the sample stops once the content is stored and a simulated route\n"
           "walk of the mall has been shown. Ctrl-C stops at any time.\n";
}

SampleCommand parseSampleCommand(const std::vector<std::string>& arguments) {
    SampleOptions options;
    options.files = (std::filesystem::temp_directory_path() / "zelvor-sample").string();
    bool onlyRealTime = true;
    // These options accept any text, even an empty one. The pointers lead into the local
    // `options`, which must therefore not be moved before the loop has ended.
    const std::map<std::string, std::string*> texts = {{"--files", &options.files},
                                                       {"--resources", &options.resources},
                                                       {"--client", &options.client},
                                                       {"--language", &options.language}};
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& option = arguments[index];
        // Help ends the parsing at once, whatever follows it; a mistake further left has already
        // been returned.
        if (option == "--help" || option == "-h") {
            SampleCommand command;
            command.help = true;
            return command;
        }
        if (option == "--real-time") {
            options.realTime = true;
            continue;
        }
        onlyRealTime = false;
        if (!sampleValueOptions().count(option)) {
            return sampleMistake("unknown option: " + option);
        }
        if (index + 1 >= arguments.size()) {
            return sampleMistake(option + " needs a value");
        }
        // Steps over the value so that the loop does not read it as an option. It is taken as it
        // stands, even with leading dashes: "--search --help" searches for "--help". When an
        // option is repeated, the last value stays.
        const std::string& value = arguments[++index];
        if (const auto text = texts.find(option); text != texts.end()) {
            *text->second = value;
        } else if (option == "--base-url") {
            options.baseUrl = value;
        } else if (option == "--proxy") {
            options.proxy = value;
        } else if (option == "--search") {
            options.search = value;
        } else if (option == "--route") {
            options.routeFrom = value;
        } else if (option == "--to") {
            options.routeTo = value;
        } else if (option == "--environment" && sampleEnvironments().count(value)) {
            // The value is tested in the condition itself, so a word missing from the table falls
            // through to the last branch and is reported there.
            options.environment = sampleEnvironments().at(value);
        } else if (option == "--log-level" && sampleLogLevels().count(value)) {
            options.logLevel = sampleLogLevels().at(value);
            options.logLevelGiven = true;
        } else if (option == "--seconds" && !value.empty() && value.size() < 9 &&
                   value.find_first_not_of("0123456789") == std::string::npos) {
            // At most eight digits get here, so the largest value is 99999999 and stoll can
            // neither fail nor overflow. "-5" and "1.5" are refused for their other characters;
            // "0" is accepted.
            options.seconds = std::stoll(value);
        } else {
            return sampleMistake("unknown value of " + option + ": " + value);
        }
    }
    // An empty value still counts as given, since only the presence of the two is compared.
    if (options.routeFrom.has_value() != options.routeTo.has_value()) {
        return sampleMistake("--route and --to come together");
    }
    if (options.realTime && !onlyRealTime) {
        return sampleMistake("--real-time plays the walk of the run without other options");
    }
    options.walk = onlyRealTime;
    // "--search coffee" alone lowers the log to Error, while adding "--log-level info" keeps Info.
    if (!options.logLevelGiven && (options.search || options.routeFrom || options.walk)) {
        // The answer, or the content events, the table and the walk, are the output: the library's own
        // log only for errors.
        options.logLevel = ZLVLoggerLevel::Error;
    }
    SampleCommand command;
    command.options = std::move(options);
    return command;
}
