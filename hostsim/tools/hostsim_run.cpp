// hostsim_run: loads a plug-in into the stand-in host, loads a project,
// replays a scenario and writes the resulting model, its plan picture
// (plan.svg) and report journal.
// Everything it is given is checked before the plug-in is loaded; what it
// prints and journals is flushed as it goes.
#include "hostsim/Host.h"
#include "hostsim/PlanPicture.h"
#include "hostsim/ProjectJson.h"
#include "hostsim/Scenario.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int ExitFailed = 1; // a step, expectation or end-of-run check failed
constexpr int ExitBadInput = 2;

struct Options {
    std::string plugin, project, scenario, outDir;
};

int Usage() {
    std::cerr << "usage: hostsim_run --plugin <path> --project <project.json> "
                 "--scenario <scenario.txt> --out <dir>\n";
    return ExitBadInput;
}

bool ReadOptions(int argc, char** argv, Options* o) {
    if (argc % 2 == 0)
        return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        std::string* slot = key == "--plugin"     ? &o->plugin
                            : key == "--project"  ? &o->project
                            : key == "--scenario" ? &o->scenario
                            : key == "--out"      ? &o->outDir
                                                  : nullptr;
        if (slot == nullptr)
            return false;
        *slot = argv[i + 1];
    }
    return !o->plugin.empty() && !o->project.empty() && !o->scenario.empty() && !o->outDir.empty();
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

bool CheckProject(const Options& o) {
    std::string error;
    try {
        hostsim::Host probe;
        if (probe.CheckProject(o.plugin, o.project, &error))
            return true;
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
    std::ofstream journalFile(out / "journal.txt", std::ios::binary | std::ios::trunc);
    if (ec || !journalFile) {
        std::cerr << "cannot write into the output folder " << o.outDir
                  << (ec ? ": " + ec.message() : std::string()) << "\n";
        return ExitBadInput;
    }
    if (!CheckProject(o))
        return ExitBadInput;

    hostsim::Host host;
    // Every picture the run saves is kept for a person to look at.
    host.SetPictureCopyFolder((out / "pictures").string());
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
    std::string error;
    if (!host.LoadProject(o.project, &error)) {
        std::cerr << o.project << ": " << error << "\n";
        return ExitBadInput;
    }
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
    written = WriteFile(out / "plan.svg", hostsim::PlanSvg(host.project())) && written;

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
    std::cout << result.steps << " steps, " << result.failures << " failed" << std::endl;
    const bool ok =
        result.failures == 0 && leaks.empty() && misuse.empty() && unused.empty() && written;
    return ok ? 0 : ExitFailed;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ReadOptions(argc, argv, &o))
        return Usage();
    try {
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
