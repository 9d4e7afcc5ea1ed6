// The handlers of the action codes that define and call functions, build objects and classes, and work on clips
// through the display list; the handler table of the interpreter reaches them.
#pragma once

#include "kiv/actions/interpreter.h"

namespace kiv {

using KivActionHandler = void (*)(KivActionInterpreter&, KivActionContext&, const KivActionRecord&);

namespace call_ops {

// Continues at the record's target, past the function body. A function without a name is left on
// the stack, while a named one is stored as a variable and pushes nothing.
void DefineFunction(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallFunction(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
// Expects, from the top of the stack down, the method, the object, the argument count and then the
// arguments; CallFunction expects the same without the object.
void CallMethod(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void New(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void NewMethod(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void MakeArray(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void MakeObject(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void InstanceOf(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void Cast(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void Implements(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void Extends(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void Enumerate(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void EnumerateValue(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
// The Pop forms drop the call's result; the Set forms store it in the variable whose name lies
// directly below that result.
void CallFunctionPop(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallFunctionSet(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallMethodPop(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallMethodSet(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
// The Constant forms first push the pool entry numbered by the record's word, then run the
// matching form, so the script itself pushes everything except the function or method.
void CallFunctionConstantPop(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallFunctionConstantSet(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallMethodConstantPop(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void CallMethodConstantSet(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
// Consumes depth, new name and source, and pushes no result whether or not a clip was made.
void DuplicateClip(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void StartDrag(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);
void StopDrag(KivActionInterpreter& in, KivActionContext& c, const KivActionRecord& r);

}  // namespace call_ops

}  // namespace kiv
