// hostsim_run: loads a plug-in into the stand-in host, loads a project,
// replays a scenario and writes the resulting model, its plan picture
// (plan.svg) and report journal.
// Everything it is given is checked before the plug-in is loaded; what it
// prints and journals is flushed as it goes.
#include "hostsim/Host.h"
#include "hostsim/PlanSvg.h"
#include "hostsim/ProjectJson.h"
#include "hostsim/Scenario.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int ExitFailed = 1; // a step, expectation or end-of-run check failed
constexpr int ExitBadInput = 2;

// The runner's own version; the plug-in's comes from its entry record.
constexpr const char* RunnerVersion = "1.1";

struct Options {
    std::string plugin, project, scenario, outDir;
    bool help = false, version = false;
};

const char* UsageText =
    "usage: hostsim_run --plugin <path> --project <project.json> --scenario <scenario.txt> "
    "--out <dir>\n"
    "       hostsim_run --version [--plugin <path>]\n"
    "       hostsim_run --help\n"
    "Loads the plug-in into the stand-in host, loads the project, replays the scenario and\n"
    "writes model.json, plan.svg, reports.txt, journal.txt and pictures/ into the output\n"
    "folder. Exit code 0: every step ran and held; 1: a step, expectation or end-of-run\n"
    "check failed; 2: a wrong command line or input that cannot be read.\n";

int Usage(const std::string& why) {
    std::cerr << "hostsim_run: " << why << "\n" << UsageText;
    return ExitBadInput;
}

// Reads the options; "" when they are sound, else what is wrong with them.
std::string ReadOptions(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--help" || key == "-h") {
            o->help = true;
            continue;
        }
        if (key == "--version") {
            o->version = true;
            continue;
        }
        std::string* slot = key == "--plugin"     ? &o->plugin
                            : key == "--project"  ? &o->project
                            : key == "--scenario" ? &o->scenario
                            : key == "--out"      ? &o->outDir
                                                  : nullptr;
        if (slot == nullptr)
            return "unknown option \"" + key + "\"";
        if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0)
            return "option " + key + " needs a value";
        if (!slot->empty())
            return "option " + key + " given twice";
        *slot = argv[++i];
        if (slot->empty())
            return "option " + key + " needs a value";
    }
    if (o->help || o->version)
        return "";
    std::string missing;
    for (const auto& [name, value] :
         {std::pair<const char*, const std::string*>{"--plugin", &o->plugin},
          {"--project", &o->project},
          {"--scenario", &o->scenario},
          {"--out", &o->outDir}})
        if (value->empty())
            missing += std::string(missing.empty() ? "" : ", ") + name;
    return missing.empty() ? "" : "missing option " + missing;
}

// The runner's version, and the plug-in's as its entry record and
// environment check give it (loaded and unloaded again).
int PrintVersion(const Options& o, const char* argv0) {
    std::cout << "hostsim_run " << RunnerVersion << "\n";
    std::string plugin = o.plugin;
    if (plugin.empty()) {
        std::error_code ec;
        const auto self = std::filesystem::canonical(argv0, ec);
        plugin = (ec ? std::filesystem::path(argv0) : self).parent_path() / "Rebarion_AC24.so";
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(plugin, ec)) {
        std::cout << "plug-in: none at " << plugin << "\n";
        return o.plugin.empty() ? 0 : ExitBadInput;
    }
    hostsim::Host host;
    const GSErrCode loaded = host.LoadPlugin(plugin);
    std::cout << "plug-in: " << plugin << "\n";
    for (const auto& line : host.journal().log)
        if (line.rfind("GetExportedFuncAddrs:", 0) == 0 || line.rfind("environment check:", 0) == 0)
            std::cout << "  " << line << "\n";
    const bool ok = loaded == NoError && host.IsLoaded();
    if (!ok)
        std::cout << "  the plug-in did not load\n";
    host.UnloadPlugin();
    return ok ? 0 : ExitBadInput;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

void PrintLog(const hostsim::Journal& j, std::size_t from) {
    for (std::size_t i = from; i < j.log.size(); ++i)
        std::cout << "    " << j.log[i] << "\n";
    std::cout.flush();
}

// What a run writes into its output folder besides the scenario's files.
const char* const OwnOutputs[] = {"model.json", "reports.txt", "plan.svg", "journal.txt"};

// Takes an earlier run's outputs out of the folder, so that what is there
// after this run is this run's: the files above, the numbered pictures and
// the files this scenario's file answers name there. Anything else a user
// keeps in the folder stays.
void RemoveEarlierOutputs(const std::filesystem::path& out,
                          const std::vector<hostsim::ScenarioStep>& steps) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* name : OwnOutputs)
        fs::remove(out / name, ec);
    const fs::path pictures = out / "pictures";
    if (fs::is_directory(pictures, ec)) {
        for (const auto& entry : fs::directory_iterator(pictures, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && name[3] == '-' &&
                std::all_of(name.begin(), name.begin() + 3,
                            [](unsigned char c) { return std::isdigit(c) != 0; }))
                fs::remove(entry.path(), ec);
        }
        fs::remove(pictures, ec); // only when nothing else is left there
    }
    for (const auto& s : steps)
        if (s.words.size() == 2 && s.words[0] == "file" && s.words[1] != "cancel" &&
            fs::path(s.words[1]).is_relative()) {
            const fs::path target = (out / s.words[1]).lexically_normal();
            const auto rel = target.lexically_relative(out.lexically_normal());
            if (!rel.empty() && *rel.begin() != "..")
                fs::remove(target, ec);
        }
}

// The scenario's steps, or the reasons it cannot run (file:line: why).
bool ReadScenario(const std::string& path, std::vector<hostsim::ScenarioStep>* steps) {
    std::error_code ec;
    std::ifstream in(path, std::ios::binary);
    if (!std::filesystem::is_regular_file(path, ec) || !in) {
        std::cerr << "cannot read the scenario " << path << "\n";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    if (!hostsim::ParseScenario(text.str(), steps, &error)) {
        std::cerr << path << ": " << error << "\n";
        return false;
    }
    const std::vector<std::string> errors = hostsim::CheckScenario(*steps);
    for (const auto& e : errors)
        std::cerr << path << ": " << e << "\n";
    return errors.empty();
}

// The project as it will load with the plug-in's library, into *checked, and
// the scenario's steps that depend on it.
bool CheckProject(const Options& o, const std::vector<hostsim::ScenarioStep>& steps,
                  hostsim::Project* checked) {
    std::string error;
    try {
        hostsim::Host probe;
        if (probe.CheckProject(o.plugin, o.project, &error)) {
            const auto errors = hostsim::CheckScenarioWithProject(steps, probe);
            for (const auto& e : errors)
                std::cerr << o.scenario << ": " << e << "\n";
            *checked = std::move(probe.project());
            return errors.empty();
        }
    } catch (const std::overflow_error&) {
        error = "a number beyond the range of numbers (in the project or its library)";
    } catch (const std::exception& e) {
        error = std::string("unreadable (in the project or its library): ") + e.what();
    }
    std::cerr << o.project << ": " << error << "\n";
    return false;
}

int Run(const Options& o) {
    std::vector<hostsim::ScenarioStep> steps;
    if (!ReadScenario(o.scenario, &steps))
        return ExitBadInput;
    std::error_code fileError;
    if (!std::filesystem::is_regular_file(o.plugin, fileError)) {
        std::cerr << "cannot find the plug-in " << o.plugin << "\n";
        return ExitBadInput;
    }

    const std::filesystem::path out(o.outDir);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (!ec)
        RemoveEarlierOutputs(out, steps);
    std::ofstream journalFile(out / "journal.txt", std::ios::binary | std::ios::trunc);
    if (ec || !journalFile) {
        std::cerr << "cannot write into the output folder " << o.outDir
                  << (ec ? ": " + ec.message() : std::string()) << "\n";
        return ExitBadInput;
    }
    // The project is read once: checked here, taken by the host once the
    // plug-in is loaded.
    hostsim::Project checked;
    if (!CheckProject(o, steps, &checked))
        return ExitBadInput;

    hostsim::Host host;
    // Every picture the run saves is kept for a person to look at.
    host.SetPictureCopyFolder((out / "pictures").string());
    // The scenario's relative file paths start in the output folder, so a
    // run writes nothing outside it.
    host.SetFileFolder(std::filesystem::absolute(out).string());
    host.journal().sink = [&journalFile](const std::string& line) {
        journalFile << line << '\n';
        journalFile.flush();
    };
    std::cout << "loading " << o.plugin << std::endl;
    const GSErrCode loaded = host.LoadPlugin(o.plugin);
    PrintLog(host.journal(), 0);
    if (loaded != NoError || !host.IsLoaded()) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(loaded));
        std::cerr << "the plug-in " << o.plugin << " did not load (" << code << ")\n";
        return ExitBadInput;
    }
    host.LoadCheckedProject(std::move(checked));
    std::cout << "project " << o.project << ": " << host.project().elements.size() << " elements"
              << std::endl;

    const hostsim::ScenarioResult result = hostsim::RunScenario(host, steps, std::cout);

    std::string reports;
    for (const auto& r : host.journal().reports)
        reports += std::string(r.alert ? "alert\t" : "report\t") + r.text + "\n";
    bool written = false;
    {
        std::ofstream model(out / "model.json", std::ios::binary);
        written = hostsim::WriteProjectJson(host.project(), model) && model.flush();
    }
    written = WriteFile(out / "reports.txt", reports) && written;
    written = WriteFile(out / "plan.svg",
                        hostsim::PlanSvg(host.project(), host.project().currentStory)) &&
              written;

    std::cout << "unloading" << std::endl;
    host.journal().Mark("== unloading");
    const std::size_t before = host.journal().log.size();
    const std::string leaks = host.UnloadPlugin();
    PrintLog(host.journal(), before);
    written = static_cast<bool>(journalFile) && written;
    if (!written)
        std::cerr << "cannot write into " << o.outDir << "\n";

    // What the scenario set up and nothing used is a scenario fault too.
    std::vector<std::string> unused = host.faults().Unfired();
    for (auto& f : unused)
        f = "fault never fired: " + f;
    for (const auto& a : host.script().Unused())
        unused.push_back("answer never used: " + a);
    if (!leaks.empty()) {
        std::cout << "LEAKS:\n" << leaks;
        host.journal().Mark("LEAKS:\n" + leaks);
    }
    const auto& misuse = host.journal().misuse;
    for (const auto& m : misuse)
        std::cout << "MISUSE: " << m << "\n";
    for (const auto& u : unused) {
        std::cout << "UNUSED: " << u << "\n";
        host.journal().Mark("UNUSED: " + u);
    }
    // The summary counts every failure, not only the steps'.
    const std::size_t failed = static_cast<std::size_t>(result.failures) + unused.size() +
                               misuse.size() + (leaks.empty() ? 0 : 1) + (written ? 0 : 1);
    std::cout << result.steps << " steps, " << failed << " failed";
    if (failed != static_cast<std::size_t>(result.failures))
        std::cout << " (" << result.failures << " in steps, " << unused.size() << " unused, "
                  << misuse.size() << " misuse, " << (leaks.empty() ? "no leaks" : "leaks")
                  << (written ? "" : ", outputs not written") << ")";
    std::cout << std::endl;
    const bool ok =
        result.failures == 0 && leaks.empty() && misuse.empty() && unused.empty() && written;
    return ok ? 0 : ExitFailed;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (const std::string why = ReadOptions(argc, argv, &o); !why.empty())
        return Usage(why);
    if (o.help) {
        std::cout << UsageText;
        return 0;
    }
    try {
        if (o.version)
            return PrintVersion(o, argv[0]);
        return Run(o);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "hostsim_run stopped: "
                  << (*e.what() != 0 ? e.what() : "an error without a message") << "\n";
    } catch (...) {
        std::cout.flush();
        std::cerr << "hostsim_run stopped by an unknown error\n";
    }
    return ExitBadInput;
}
