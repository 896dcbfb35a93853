YES

by left-linear and orthogonality.

about the earlier text
YES