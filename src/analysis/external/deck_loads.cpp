// Member loads of one load case as fixed-end forces for the deck.
#include "analysis/external/deck_loads.h"

#include "analysis/external/deck_tables.h"
#include "analysis/shared/section_quantities.h"
#include "platform/error.h"

namespace korvel::analysis {

namespace {

void Add(EndForces& sum, const EndForces& f)
{
    sum.Ni += f.Ni;
    sum.Qi += f.Qi;
    sum.Mi += f.Mi;
    sum.Nj += f.Nj;
    sum.Qj += f.Qj;
    sum.Mj += f.Mj;
}

// The member fixed at both ends, with the deck's moment of inertia.
LoadedElement DeckLoadedElement(const core::AnalysisModelRec& model, const DeckTables& deck,
                                const ModelNodeIndex& nodes, const core::ElementRec& el)
{
    LoadedElement e;
    nodes.ElementEnds(el, e.ends.xI, e.ends.yI, e.ends.xJ, e.ends.yJ);
    e.ends.L = el.Length;
    e.ends.c = CheckedDivide(e.ends.xJ - e.ends.xI, el.Length);
    e.ends.s = CheckedDivide(e.ends.yJ - e.ends.yI, el.Length);
    e.endCondI = 0;
    e.endCondJ = 0;
    e.grid = false;
    for (int s = 1; s <= model.SectionCount; ++s) {
        if (model.Sections[s].Section == el.Section) {
            e.section = SectionOf(model.Sections[s]);
            break;
        }
    }
    e.section.Ieff = 0.0;
    if (el.Section > 0) {
        for (int k = 1; k <= deck.DeckSectionCount; ++k) {
            if (deck.DeckSections[k].Section == el.Section) {
                e.section.Ieff = deck.DeckSections[k].I;
                break;
            }
        }
    }
    return e;
}

}  // namespace

DeckLoadCards IndexDeckLoadCards(const core::AnalysisModelRec& model, int loadCase)
{
    DeckLoadCards cards(model);
    cards.loadCase = loadCase;
    for (int i = 1; i <= model.ElementCount; ++i) cards.firstElementRow.Add(model.Elements[i].Elem, i);
    for (int k = 1; k <= model.MemberLoadCount; ++k) {
        if (model.MemberLoads[k].LoadCase == loadCase) cards.member.Add(model.MemberLoads[k].Elem, k);
    }
    for (int k = 1; k <= model.CmqLoadCount; ++k) {
        if (model.CmqLoads[k].LoadCase == loadCase) cards.cmq.Add(model.CmqLoads[k].Elem, k);
    }
    for (int k = 1; k <= model.TempLoadCount; ++k) {
        if (model.TempLoads[k].LoadCase == loadCase) cards.temperature.Add(model.TempLoads[k].Elem, k);
    }
    cards.member.Seal();
    cards.cmq.Seal();
    cards.temperature.Seal();
    return cards;
}

int ElementDeckLoads(int elementNumber, int loadCase, const core::AnalysisModelRec& model, const DeckTables& deck,
                     EndForces& forces)
{
    return ElementDeckLoads(elementNumber, model, deck, forces, IndexDeckLoadCards(model, loadCase));
}

int ElementDeckLoads(int elementNumber, const core::AnalysisModelRec& model, const DeckTables& deck,
                     EndForces& forces, const DeckLoadCards& cards)
{
    forces = EndForces{};
    const int row = cards.firstElementRow.Find(elementNumber);
    if (row == 0) return 0;
    const core::ElementRec* element = &model.Elements[row];

    bool loaded = false;
    LoadedElement e;
    auto member = [&]() -> const LoadedElement& {
        if (!loaded) e = DeckLoadedElement(model, deck, cards.nodes, *element);
        loaded = true;
        return e;
    };
    int flag = 0;
    for (auto [at, end] = cards.member.Of(elementNumber); at != end; ++at) {
        const core::MemberLoadRec& card = model.MemberLoads[at->second];
        ForLoadCard("要素荷重", elementNumber, [&] { Add(forces, MemberLoadEndForces(member(), card)); });
        flag = 1;
    }
    for (auto [at, end] = cards.cmq.Of(elementNumber); at != end; ++at) {
        const core::CmqLoadRec& card = model.CmqLoads[at->second];
        ForLoadCard("ＣＭＱ荷重", elementNumber, [&] { Add(forces, CmqLoadEndForces(member(), card)); });
        flag = 1;
    }
    for (auto [at, end] = cards.temperature.Of(elementNumber); at != end; ++at) {
        const core::TempLoadRec& card = model.TempLoads[at->second];
        ForLoadCard("温度荷重", elementNumber, [&] { Add(forces, TemperatureLoadEndForces(member(), card)); });
        flag = 1;
    }
    forces.Mc = 0.0;
    return flag;
}

}  // namespace korvel::analysis
