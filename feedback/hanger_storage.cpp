/*
 * Describes HangerStorage as a kind of Storage and exposes its rail height as a field.
 */
#include "feedback/hanger_storage.h"

const eng::TypeInfo& HangerStorage::Type() {
  static const eng::TypeInfo type = eng::describe<HangerStorage>("HangerStorage", &Storage::Type())
                                        .field("hangerHeight", &HangerStorage::hangerHeight);
  return type;
}
