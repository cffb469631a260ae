# Picks the 45 levels from levelgen output (c1.txt .. c5.txt, one file per chapter): per chapter a
# rising list of optimum targets, fewest pieces first for the opening levels, most dead boards later.
# Writes Level.txt in the level table format; the result is checked with levelcheck.
import re,sys
targets={1:[1,2,3,3,4,5,6,7,8],2:[2,3,4,4,5,6,7,8,9],3:[3,3,4,5,5,6,7,8,10],
 4:[(3,'Collect'),(4,'Escape'),(5,'Collect'),(5,'Escape'),(6,'Collect'),(7,'Collect'),(8,'Escape'),(9,'Collect'),(10,'Collect')],
 5:[(4,'Escape'),(5,'Collect'),(6,'Escape'),(7,'Collect'),(7,'Escape'),(8,'Collect'),(9,'Escape'),(10,'Collect'),(12,'Escape')]}
def kinds(lay): return [e.split('|')[0] for e in lay.split(';') if e]
def ok(c,mode,lay):
    k=kinds(lay)
    if c==1: return len(k)<=9
    if c==2: return 'MovableBoard' in k and k.count('MovableBoard')<=3
    if c==3: return 'LimitedMovableBoard' in k
    if c==4: return ('Police' in k) if mode=='Escape' else k.count('Coin')>=2
    if c==5:
        s=set(k)&{'MovableBoard','Police','LimitedMovableBoard','OneSideBoardHorizontal','OneSideBoardVertical','Coin'}
        return len(s)>=3
out=[]; level=1
for c in range(1,6):
    cands=[]
    for line in open(f'c{c}.txt'):
        o,st,dead,th,mode,lay=line.split()
        if ok(c,mode,lay): cands.append((int(o),int(st),int(dead),th,mode,lay))
    used=set()
    for i,t in enumerate(targets[c]):
        o,m=(t if isinstance(t,tuple) else (t,None))
        pool=[x for x in cands if x[0]==o and (m is None or x[4]==m) and x[5] not in used]
        if c==1 and i==0: pool=[x for x in pool if len(kinds(x[5]))<=5]
        if i<2: pool.sort(key=lambda x:(len(kinds(x[5])),-x[2]/x[1]))
        else: pool.sort(key=lambda x:(-(x[2]/x[1]) - 0.002*x[1], len(kinds(x[5]))))
        x=pool[0]; used.add(x[5])
        out.append(f"{level}\t{x[4]}\t{x[3]}\t{x[5]}"); 
        print(level, x[0], x[1], x[2], len(kinds(x[5])), x[4], file=sys.stderr)
        level+=1
hdr="Level number\tMode\tMoves for three, two, one star\tPieces\nint\tstring\tstring\tstring\nLevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
open('Level.txt','w').write(hdr+"\n".join(out)+"\n")
