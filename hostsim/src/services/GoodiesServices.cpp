// Goodies: element type by GUID ('NTOE') and parameter-script runs ('RPAS').
#include "../ServiceCall.h"
#include "../Services.h"
#include "../Text.h"
#include "GenerationCodes.h"
#include "hostsim/ParamScripts.h"

namespace hostsim {

namespace {

GSErrCode RunScript(HostInternals& in, HostElementRecord* rec, const int32_t* flags) {
    if (rec == nullptr)
        return APIERR_BADPARS;
    Element* e = in.project.Find(rec->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    if (e->type != API_ObjectID)
        return APIERR_BADID;
    const LibPart* part = in.project.FindPartByIndex(e->object.libInd);
    if (part == nullptr)
        return APIERR_BADID;
    ScriptRunRecord run;
    run.guid = e->guid;
    run.part = part->name;
    run.script = part->script;
    run.flags = flags ? *flags : 0;
    run.inCommand = in.InCommand();
    const ParamList before = e->params;
    run.answer = part->script.empty() ? NoError : RunParamScript(part->script, *e);
    in.journal.scriptRuns.push_back(run);
    in.journal.Log("parameter script " + (part->script.empty() ? "(none)" : part->script) + " on " +
                   in.Label(e->guid) + " answered " + CodeText(run.answer));
    if (!(before == e->params))
        in.RecordChange(ChangeKind::ScriptRun, *e);
    return run.answer;
}

GSErrCode ElementType(HostInternals& in, HostElementRecord* rec) {
    if (rec == nullptr)
        return APIERR_BADPARS;
    const Element* e = in.project.Find(rec->header.guid);
    if (e == nullptr)
        return APIERR_BADID;
    rec->header.typeID = e->type;
    return NoError;
}

const CodeTable& GoodiesCodes() {
    static const CodeTable codes = {
        {"NTOE", [](HostInternals& in, void* p,
                    void*) { return ElementType(in, static_cast<HostElementRecord*>(p)); }},
        {"RPAS",
         [](HostInternals& in, void* p1, void* p2) {
             return RunScript(in, static_cast<HostElementRecord*>(p1),
                              static_cast<const int32_t*>(p2));
         }},
        {"GSHP",
         [](HostInternals& in, void* p1, void* p2) {
             return SkylightHole(in, static_cast<const API_Guid*>(p1),
                                 static_cast<Geometry::Polygon2DData*>(p2));
         }},
    };
    return codes;
}

GSErrCode Goodies(HostToken token, GSType code, void* par1, void* par2) {
    return DispatchCode(GoodiesCodes(), "Goodies", token, code, par1, par2);
}

} // namespace

void ReevaluateObject(HostInternals& in, Element& e) {
    if (e.type != API_ObjectID)
        return;
    const LibPart* part = in.project.FindPartByIndex(e.object.libInd);
    if (part == nullptr || part->script.empty())
        return;
    const GSErrCode answer = RunParamScript(part->script, e);
    if (answer != NoError)
        in.journal.Log("re-evaluation: parameter script " + part->script + " on " +
                       in.Label(e.guid) + " answered " + CodeText(answer));
}

ServiceRows GoodiesServices() {
    return {
        Row<&HostNamedServices::Goodies, &Goodies>("Goodies", CodesOf(GoodiesCodes())),
    };
}

} // namespace hostsim
