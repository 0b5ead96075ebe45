// hostsim_run: loads a plug-in into the stand-in host, loads a project,
// replays a scenario and writes the resulting model and report journal.
#include "hostsim/Host.h"
#include "hostsim/Scenario.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

int Usage() {
    std::cerr << "usage: hostsim_run --plugin <path> --project <project.json> "
                 "--scenario <scenario.txt> --out <dir>\n";
    return 2;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

void PrintLog(const hostsim::Journal& j, std::size_t from) {
    for (std::size_t i = from; i < j.log.size(); ++i)
        std::cout << "    " << j.log[i] << "\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string plugin, project, scenario, outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--plugin")
            plugin = argv[i + 1];
        else if (key == "--project")
            project = argv[i + 1];
        else if (key == "--scenario")
            scenario = argv[i + 1];
        else if (key == "--out")
            outDir = argv[i + 1];
        else
            return Usage();
    }
    if (argc % 2 == 0 || plugin.empty() || project.empty() || scenario.empty() || outDir.empty())
        return Usage();

    std::ifstream sin(scenario, std::ios::binary);
    if (!sin) {
        std::cerr << "cannot read " << scenario << "\n";
        return 2;
    }
    std::ostringstream stext;
    stext << sin.rdbuf();
    std::vector<hostsim::ScenarioStep> steps;
    std::string error;
    if (!hostsim::ParseScenario(stext.str(), &steps, &error)) {
        std::cerr << scenario << ": " << error << "\n";
        return 2;
    }

    hostsim::Host host;
    std::cout << "loading " << plugin << "\n";
    const GSErrCode loaded = host.LoadPlugin(plugin);
    PrintLog(host.journal(), 0);
    if (loaded != NoError || !host.IsLoaded()) {
        std::cerr << "the plug-in did not load (" << loaded << ")\n";
        return 1;
    }
    const std::vector<std::string> loadLog = host.journal().log;
    if (!host.LoadProject(project, &error)) {
        std::cerr << error << "\n";
        return 2;
    }
    std::cout << "project " << project << ": " << host.project().elements.size() << " elements\n";

    const hostsim::ScenarioResult result = hostsim::RunScenario(host, steps, std::cout);

    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    const std::filesystem::path out(outDir);
    std::string reports, journal;
    for (const auto& r : host.journal().reports)
        reports += std::string(r.alert ? "alert\t" : "report\t") + r.text + "\n";
    for (const auto& line : loadLog)
        journal += line + "\n";
    for (const auto& line : host.journal().log)
        journal += line + "\n";
    bool written = WriteFile(out / "model.json", host.ProjectJson());
    written = WriteFile(out / "reports.txt", reports) && written;

    std::cout << "unloading\n";
    const std::size_t before = host.journal().log.size();
    const std::string leaks = host.UnloadPlugin();
    PrintLog(host.journal(), before);
    for (std::size_t i = before; i < host.journal().log.size(); ++i)
        journal += host.journal().log[i] + "\n";
    written = WriteFile(out / "journal.txt", journal) && written;
    if (!written)
        std::cerr << "cannot write into " << outDir << "\n";
    if (!leaks.empty())
        std::cout << "LEAKS:\n" << leaks;
    const auto& misuse = host.journal().misuse;
    for (const auto& m : misuse)
        std::cout << "MISUSE: " << m << "\n";
    std::cout << result.steps << " steps, " << result.failures << " failed\n";
    return (result.failures == 0 && leaks.empty() && misuse.empty() && written) ? 0 : 1;
}
