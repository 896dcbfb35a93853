// The rewriting core: one include for all its parts.
#pragma once

#include "core/ApForm.h"
#include "core/Criteria.h"
#include "core/Modulo.h"
#include "core/Normalise.h"
#include "core/Overlap.h"
#include "core/Rewrite.h"
#include "core/Simul.h"
#include "core/Subst.h"
#include "core/Translate.h"
#include "core/Variants.h"
