\ Words of a fixture program.
: square ( n -- n*n ) dup * ;
VARIABLE total
10 CONSTANT ten
CREATE samples 16 ALLOT
: add-square ( n -- ) square total +! ;
: report ( -- ) ." total: " total @ . cr ;
: count-up ( n -- ) 0 ?DO i add-square LOOP ;
: show-sign ( n -- ) DUP 0< IF ." negative" ELSE ." positive" THEN DROP ;
' square DROP
ten count-up
S" a string" 2DROP
